# Shared by ./run and ./test: install what is missing, then build.
# Quiet when everything is there; shows the log when a step fails.

ORVANTA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORVANTA_BUILD="${ORVANTA_BUILD:-$ORVANTA_ROOT/build}"

# Packages for building and running; the test suite adds its own.
ORVANTA_PACKAGES=(g++ cmake make pkg-config libsdl2-dev libpng-dev libcif-dev libcairo2-dev)
# The Debian package is made with CPack, which needs dpkg-shlibdeps and file.
ORVANTA_PACKAGE_TOOLS=(dpkg-dev file)
ORVANTA_TEST_PACKAGES=("${ORVANTA_PACKAGE_TOOLS[@]}" googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool ghostscript poppler-utils clang libclang-rt-14-dev cif2hkl desktop-file-utils groff-base python3)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

run_quietly() {
  local log
  log="$(mktemp)"
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

build_orvanta() {
  run_quietly cmake -S "$ORVANTA_ROOT" -B "$ORVANTA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
    run_quietly cmake --build "$ORVANTA_BUILD" -j "$(nproc)"
}
