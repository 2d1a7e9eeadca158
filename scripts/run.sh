#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts morv on the bundled
# data, with its work directory (database and setup file) in ./work-data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target morv morvdb -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
work="$root/work-data"
mkdir -p "$work"
if [[ -x scripts/prepare-work.sh ]]; then
  scripts/prepare-work.sh "$work"
fi
cd "$work"
exec "$root/build/release/bin/morv" "$@"
