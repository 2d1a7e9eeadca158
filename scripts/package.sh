#!/usr/bin/env bash
# Builds the Debian package of the release programs: build/release/morv-pixrun_*.deb
# (cmake --install's layout under /usr: programs, lessons, populations, desktop entries,
# icons, manual pages). With --check it then lists the package, runs lintian, unpacks it
# into a scratch folder and checks the programs from there (scripts/check-installed.sh).
# Usage: scripts/package.sh [--check]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
check=false
for arg in "$@"; do
  case "$arg" in
    --check) check=true ;;
    *) echo "package.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh --package
cmake --preset release >/dev/null
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
rm -f build/release/morv-pixrun_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls build/release/morv-pixrun_*.deb)"
echo "$deb"
$check || exit 0

fail() {
  echo "package.sh: $*" >&2
  exit 1
}
dpkg-deb -c "$deb" | awk '{ print $6 }'
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the package does not depend on SDL2"
! dpkg-deb -f "$deb" Depends | grep -q -- '-dev' || fail "the package depends on a -dev package"
lintian --fail-on error "$deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
scripts/check-installed.sh "$scratch/root/usr"
echo "package.sh: $deb installs and runs"
