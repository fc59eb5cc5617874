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
# The Windows program: cross compiler, GoogleTest sources, Wine, and the X
# server, input and clipboard tools of its end-to-end test.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64 xvfb xdotool xclip
  x11-utils imagemagick fonts-liberation2 zip python3)
