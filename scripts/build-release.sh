#!/usr/bin/env bash
# Installs what is missing and builds the given targets of the release build
# (build/release). Used by run.sh and lesson.sh: scripts/build-release.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target "$@" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
