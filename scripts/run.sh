#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts morv on the bundled
# data, with its work directory (database and setup file) in ./work-data. morv runs in
# the directory run.sh was started from, so a relative "Path: " (data/iris.csv) names a
# file from there.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/build-release.sh morv morvdb
work="$root/work-data"
mkdir -p "$work"
if [[ -x scripts/prepare-work.sh ]]; then
  scripts/prepare-work.sh "$work"
fi
cd "$caller"
exec "$root/build/release/bin/morv" "/D=$work/" "/S=$work/" "$@"
