#!/usr/bin/env bash
# Installs what is missing, builds pixrun and the lessons that ship, and starts the
# lesson on sampling error in ./lesson-work, where it keeps the student's answers
# (sampling.rec). Host options go to pixrun: scripts/lesson.sh --video=terminal. A first
# argument without "--" names another shipped lesson: scripts/lesson.sh RANDOM
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-release.sh" pixrun lessons
work="$root/lesson-work"
mkdir -p "$work"
cd "$work"
lesson=SAMPLING
if (($# > 0)) && [[ "$1" != --* ]]; then
  lesson="$1"
  shift
fi
exec "$root/build/release/bin/pixrun" "$@" "$root/build/release/lessons/$lesson"
