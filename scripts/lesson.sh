#!/usr/bin/env bash
# Installs what is missing, builds pixrun and the lessons that ship, and starts the
# lesson on sampling error in ./lesson-work, where it keeps the student's answers
# (sampling.rec). Host options go to pixrun: scripts/lesson.sh --video=terminal
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-release.sh" pixrun lessons
work="$root/lesson-work"
mkdir -p "$work"
cd "$work"
exec "$root/build/release/bin/pixrun" "$@" "$root/build/release/lessons/SAMPLING"
