#!/usr/bin/env bash
# Fuzzes the pixrun interpreter: builds the libFuzzer target with clang (address and
# undefined-behaviour sanitizers) in build/fuzz and runs it on a corpus that starts from
# the test lessons. Exits non-zero when the fuzzer finds a crash, a leak or a hang.
# The build's and the fuzzer's own output (thousands of progress lines) go to
# build/fuzz/build.log and build/fuzz/fuzz.log; only a summary is printed, and on a
# finding the tail of the log and the path of the input that caused it.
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
mkdir -p "$build"
build_log="$build/build.log"
log="$build/fuzz.log"
echo "fuzz.sh: building the fuzz target in $build (log: $build_log)"
if ! { cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" -j2; } >"$build_log" 2>&1; then
  echo "fuzz.sh: the fuzz target did not build; the end of $build_log:"
  tail -n 40 "$build_log"
  exit 1
fi

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
cp tests/pixrun/lessons/*.PIL "$corpus/"
before="$(mktemp)"
LC_ALL=C ls -1 "$findings" >"$before"

echo "fuzz.sh: running the interpreter fuzzer for ${seconds} s (log: $log)"
status=0
"$build/pixrun_interpreter_fuzzer" "$corpus" \
  -dict=fuzz/pixrun.dict -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 ||
  status=$?

# The summary: libFuzzer's closing line and its final statistics.
grep -E '^(Done [0-9]+ runs|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' \
  "$log" | sed 's/^/  /' || true
echo "  corpus: $(ls -1 "$corpus" | wc -l) inputs in $corpus"

new_findings="$(LC_ALL=C ls -1 "$findings" | LC_ALL=C comm -13 "$before" - || true)"
rm -f "$before"
if [[ "$status" -ne 0 || -n "$new_findings" ]]; then
  echo "fuzz.sh: the fuzzer found a problem (exit status $status); the end of $log:"
  tail -n 60 "$log"
  for name in $new_findings; do
    echo "fuzz.sh: input that causes it: $findings/$name"
  done
  exit 1
fi
echo "fuzz.sh: no crash, leak or hang found"
