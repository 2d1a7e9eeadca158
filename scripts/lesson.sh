#!/usr/bin/env bash
# Installs what is missing, builds pixrun and the lessons that ship, and starts the
# lesson on sampling error in ./lesson-work, where it keeps the student's answers
# (sampling.rec). Host options go to pixrun: scripts/lesson.sh --video=terminal
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pixrun lessons -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
work="$root/lesson-work"
mkdir -p "$work"
cd "$work"
exec "$root/build/release/bin/pixrun" "$@" "$root/build/release/lessons/SAMPLING"
