#!/usr/bin/env bash
# Prepares a morv work directory: when its population list holds no population yet, the
# bundled populations are imported into it (slot 1: the synthetic population of 49,000
# cases, slot 2: Fisher's iris data). A directory that already has populations is left
# as it is, so running this again changes nothing.
# Usage: scripts/prepare-work.sh WORK_DIR
# (CMAKE_BUILD_PARALLEL_LEVEL limits the build jobs when morvdb has to be built first.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:?usage: prepare-work.sh WORK_DIR}"
mkdir -p "$work"

morvdb="$root/build/release/bin/morvdb"
if [[ ! -x "$morvdb" ]]; then
  (cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target morvdb \
      -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null)
fi

populations="$("$morvdb" --work "$work" list --csv | tail -n +2)"
[[ -n "$populations" ]] && exit 0

synthetic="$work/synthetic49000.txt"
if [[ ! -s "$synthetic" ]]; then
  "$root/data/make-synthetic.sh" >"$synthetic.part"
  mv "$synthetic.part" "$synthetic"
fi
"$morvdb" --work "$work" import "$synthetic" --name "Synthetic 49,000" >/dev/null
"$morvdb" --work "$work" import "$root/data/iris.csv" --name "Iris (Fisher 1936)" >/dev/null
