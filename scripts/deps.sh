# Installs the Debian packages named in $@ that are missing; nothing when all are there.
# Without root and without sudo it prints the command to run as root and fails.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}. Install them as root with:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What the program needs to build and run: the SVG plugins draw its window
# icon and qt6-wayland lets it run natively on Wayland sessions.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev fonts-liberation2 fontconfig
  libqt6svg6 qt6-wayland)
# bwbasic and yabasic: the interpreters the run tests drive; the X server, session
# bus, accessibility bus and its Python client of the screen reader test.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev bwbasic yabasic xvfb xdotool dbus at-spi2-core
  python3-pyatspi)
# scripts/package: dpkg-shlibdeps (dpkg-dev) and file find the package's dependencies.
PACKAGE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file)
CHECK_PACKAGES=(desktop-file-utils appstream lintian)
# QScintilla is the comparison of the benchmarks only, never part of the program;
# the latency benchmark types into the program on an Xvfb server through XTEST
# and watches its window with DAMAGE.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev libqscintilla2-qt6-dev
  libx11-dev libxtst-dev libxdamage-dev libxfixes-dev xvfb)
# The Windows program: cross compiler, GoogleTest sources, Wine, and the X
# server, input and clipboard tools of its end-to-end test; the icon is drawn from
# the SVG (rsvg-convert, icotool), read back (wrestool) and the installer built (makensis).
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64 xvfb xdotool xclip
  x11-utils imagemagick fonts-liberation2 zip python3 librsvg2-bin icoutils nsis)
