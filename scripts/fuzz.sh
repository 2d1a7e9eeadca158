#!/usr/bin/env bash
# Fuzzes the pixrun interpreter: builds the libFuzzer target with clang (address and
# undefined-behaviour sanitizers) in build/fuzz and runs it on a corpus that starts from
# the test lessons. Exits non-zero when the fuzzer finds a crash, a leak or a hang.
# Usage: scripts/fuzz.sh [--ci] [SECONDS]   (--ci: a short run of 90 seconds)
# Skips (exit 0) when clang or its fuzzer runtime is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
if [[ "${1:-}" == "--ci" ]]; then
  seconds=90
  shift
fi
if [[ -n "${1:-}" ]]; then
  seconds="$1"
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; skipping the fuzz run"
  exit 0
fi
probe_dir="$(mktemp -d)"
trap 'rm -rf "$probe_dir"' EXIT
cat >"$probe_dir/probe.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
CPP
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" \
    >/dev/null 2>&1; then
  echo "fuzz.sh: clang's fuzzer runtime is missing (libclang-rt-dev); skipping the fuzz run"
  exit 0
fi

build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

corpus="$build/corpus"
mkdir -p "$corpus" "$build/findings"
cp tests/pixrun/lessons/*.PIL "$corpus/"

echo "fuzz.sh: running the interpreter fuzzer for ${seconds} s"
"$build/pixrun_interpreter_fuzzer" "$corpus" \
  -dict=fuzz/pixrun.dict -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$build/findings/" -print_final_stats=1
