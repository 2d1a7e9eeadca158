#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts morv on the bundled
# data, with its work directory (database and setup file) in ./work-data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/build-release.sh morv morvdb
work="$root/work-data"
mkdir -p "$work"
if [[ -x scripts/prepare-work.sh ]]; then
  scripts/prepare-work.sh "$work"
fi
cd "$work"
exec "$root/build/release/bin/morv" "$@"
