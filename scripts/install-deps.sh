#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/install-deps.sh [--fuzz] [--web] [--package] [--list]
#   --fuzz  adds clang and its fuzzer runtime
#   --web   adds emscripten (the web build, scripts/web.sh) and chromium (its browser test)
#   --package  adds what scripts/package.sh uses: dpkg-dev (dpkg-shlibdeps finds the
#           package's dependencies), lintian, desktop-file-utils and man-db (its checks)
#   --list  prints the package names, one a line, and installs nothing (with the same
#           options, the packages that such an install would install)
set -euo pipefail

# Fonts read at build time: console-data (default8x16), console-setup-linux (the VGA
# 8-, 14- and 16-pixel fonts), hershey-fonts-data (the stroked fonts).
packages=(cmake g++ make pkg-config gzip zlib1g-dev libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev hershey-fonts-data console-data console-setup-linux)
list_only=false
for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    --web) packages+=(emscripten chromium) ;;
    --package) packages+=(dpkg-dev lintian desktop-file-utils man-db) ;;
    --list) list_only=true ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and I am not root: ${missing[*]}" >&2
  echo "Install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
