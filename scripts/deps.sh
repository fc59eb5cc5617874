# Installs the Debian packages named in $@ that are missing; nothing when all are there.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev fonts-liberation2 fontconfig)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev)
# QScintilla is the comparison of the benchmarks only, never part of the program.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev libqscintilla2-qt6-dev)
