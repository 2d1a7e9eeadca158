#!/usr/bin/env bash
# Runs two builds of pixrun on the same lessons and scripts and fails when anything they
# leave behind differs by a byte: the shipped lesson's text dumps, shots and speaker logs
# (a few scripted students), and every file of every pixrun scenario test.
#
#   scripts/compare-pixrun.sh OLD_BUILD_DIR [NEW_BUILD_DIR]
#
# A build dir is a configured release build (build/release by default for the new one);
# the scenario tests of the NEW build run once with each pixrun, so both see the same
# lessons and scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
old="${1:?usage: $0 OLD_BUILD_DIR [NEW_BUILD_DIR]}"
new="${2:-build/release}"
old_pixrun="$(realpath "$old/bin/pixrun")"
new_pixrun="$(realpath "$new/bin/pixrun")"
pixpack="$(realpath "$new/bin/pixpack")"
scenario_tests="$(realpath "$new/bin/pixrun_scenario_tests")"
work="$(mktemp -d "${TMPDIR:-/tmp}/compare-pixrun-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The shipped lesson, packed once from the same source for both.
mkdir -p "$work/lesson"
cp lessons/SAMPLING.PIL "$work/lesson/"
(cd "$work/lesson" && "$pixpack" SAMPLING.PIL >/dev/null)

students=(
  # right at once or at the second try, misspelt answers
  "text Ann|key Enter|key Space|text the 4|key Enter|text all 10|key Enter|key Space|text 3|key Enter|key Space|text 0.2|key Enter|text -.2|key Enter|key Space|shot mid.png|wait 3000|key Space|text smallar|key Enter|key Space|wait 3000|key Space|text flase|key Enter|key Space"
  # wrong twice everywhere
  "key Enter|key Space|text 4|key Enter|text the four|key Enter|key Space|text 12|key Enter|text 4|key Enter|key Space|text 3.2|key Enter|text 1|key Enter|key Space|wait 3000|key Space|text grow|key Enter|text bigger|key Enter|key Space|wait 3000|key Space|text true|key Enter|text yes|key Enter"
  # keys while the histogram grows, then the end of the script mid-lesson
  "text Bo|key Enter|key Space|text all 10|key Enter|key Space|text 3|key Enter|key Space|text -.2|key Enter|key Space|key Space|wait 500|shot early.png|key Space"
)

run_lesson() {  # binary out_dir script
  local binary="$1" out="$2" script="$3"
  mkdir -p "$out"
  cp "$work/lesson/SAMPLING.PIX" "$out/"
  tr '|' '\n' <<<"$script" >"$out/script.txt"
  (cd "$out" && "$binary" --video=headless --seed=7 --script=script.txt --text-dump=dump.txt \
    --shot=shot.png --speaker-log=speaker.log SAMPLING >stdout.txt 2>stderr.txt; echo "$?" >exit.txt)
}

for i in "${!students[@]}"; do
  run_lesson "$old_pixrun" "$work/old/lesson-$i" "${students[$i]}"
  run_lesson "$new_pixrun" "$work/new/lesson-$i" "${students[$i]}"
done

# The scenario tests, their files kept. Their own verdicts are ctest's business; here
# only the files count (of the tests both builds pass).
PIXRUN_SCENARIO_BINARY="$old_pixrun" PIXRUN_SCENARIO_KEEP="$work/old/scenario" \
  "$scenario_tests" >"$work/old-scenario.txt" 2>&1 || true
PIXRUN_SCENARIO_BINARY="$new_pixrun" PIXRUN_SCENARIO_KEEP="$work/new/scenario" \
  "$scenario_tests" >"$work/new-scenario.txt" 2>&1 || true

# A test the old build fails checks what the old build did not do yet (a fix made since):
# its files are not compared, and the names are listed.
skipped=0
while read -r name; do
  dir="${name//\//_}"
  rm -rf "$work/old/scenario/$dir" "$work/new/scenario/$dir"
  echo "compare-pixrun: not compared, the old build fails it: $name"
  skipped=$((skipped + 1))
done < <(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$work/old-scenario.txt" | sort -u)

compared=$(find "$work/old" -type f | wc -l)
if diff -r "$work/old" "$work/new" >"$work/diff.txt"; then
  echo "compare-pixrun: $compared files, all byte-identical"
else
  cat "$work/diff.txt" | head -50
  echo "compare-pixrun: the two builds differ (above)" >&2
  exit 1
fi
