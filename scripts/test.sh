#!/usr/bin/env bash
# Installs what is missing, builds the tests with address and undefined-behaviour
# sanitizers and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
cmake --preset debug -DWARNINGS_AS_ERRORS=$werror >/dev/null
cmake --build --preset debug -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset debug -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
