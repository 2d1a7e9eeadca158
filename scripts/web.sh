#!/usr/bin/env bash
# The web build: morv.html and pixrun.html (with their scripts, wasm and preloaded files)
# built with emscripten into build/web/site, then served on 127.0.0.1 for a try.
# Usage: scripts/web.sh [--build | --test] [PORT]
#   (nothing)  install what is missing, build, serve on http://127.0.0.1:PORT/ (8000)
#   --build    install what is missing and build, no server
#   --test     build, then the browser test (tests/web) against the desktop's headless
#              shots (builds the release programs too)
#   --available  exit 0 when emscripten and chromium are installed (for CI), 1 otherwise
# The build runs the native tools of build/host-tools (fontgen, pixpack, morvdb) first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mode=serve
port=8000
for arg in "$@"; do
  case "$arg" in
    --build) mode=build ;;
    --test) mode=test ;;
    --available)
      command -v em++ >/dev/null && command -v chromium >/dev/null
      exit ;;
    [0-9]*) port="$arg" ;;
    *) echo "web.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

scripts/install-deps.sh --web
# emscripten's JavaScript helpers find their modules there on Debian.
export NODE_PATH=/usr/share/nodejs
cmake --preset host-tools >/dev/null
cmake --build --preset host-tools -j "$jobs"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
site="$root/build/web/site"
echo "web.sh: the pages are in $site ($(du -sh "$site" | cut -f1))"

case "$mode" in
  build) ;;
  test)
    cmake --preset release >/dev/null
    cmake --build --preset release --target morv pixrun pixpack morvdb -j "$jobs"
    node --experimental-websocket --no-warnings tests/web/web_test.mjs --site="$site" \
      --bin="$root/build/release/bin" --tmp="$root/build/web/test-run" ;;
  serve) exec node web/serve.mjs "$site" "$port" ;;
esac
