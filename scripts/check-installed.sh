#!/usr/bin/env bash
# Checks an installed copy (cmake --install's prefix, or /usr of an unpacked package):
# morv, morvdb and pixrun report their version and run headless from there with a user's
# data folder of their own (morv's first start fills it with the shipped populations,
# the shipped lesson runs from anywhere and keeps its record there), every manual page
# renders without a warning and the desktop entries are valid.
# Usage: scripts/check-installed.sh PREFIX
set -euo pipefail
prefix="$(cd "${1:?usage: check-installed.sh PREFIX}" && pwd)"
fail() {
  echo "check-installed: $*" >&2
  exit 1
}
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
bin="$prefix/bin"
for program in morv morvdb pixrun pixpack lptview; do
  "$bin/$program" --version | grep -q "^$program " || fail "$program --version"
done
printf 'key 3\nwait 500\nkey Alt-X\nkey y\n' >"$scratch/morv.script"
(cd "$scratch" && "$bin/morv" --video=headless --script="$scratch/morv.script" \
  --shot="$scratch/morv.png") || fail "morv did not run"
[[ -s "$scratch/morv.png" ]] || fail "morv drew nothing"
[[ -s "$XDG_DATA_HOME/morv-pixrun/morv/MORV.CFG" ]] || fail "morv's setup file is not in the user's folder"
"$bin/morvdb" list | grep -q 'Iris (Fisher 1936)' || fail "the user's database lacks the iris data"
# A data folder that cannot be made: the current directory serves, and morvdb says so.
: >"$scratch/file"
said="$(cd "$scratch" && XDG_DATA_HOME="$scratch/file" "$bin/morvdb" list 2>&1)" ||
  fail "morvdb without a data folder: $said"
grep -q 'the current directory is the work directory' <<<"$said" ||
  fail "morvdb without a data folder does not say where it works: $said"
printf 'text Ann\nkey Enter\nwait 500\n' >"$scratch/lesson.script"
(cd / && "$bin/pixrun" --video=headless --script="$scratch/lesson.script" \
  --text-dump="$scratch/lesson.txt" SAMPLING) || fail "pixrun did not run"
grep -q 'SAMPLING ERROR' "$scratch/lesson.txt" || fail "the lesson did not start"
grep -q 'Hello Ann' "$scratch/lesson.txt" || fail "the lesson did not take an answer"
[[ -d "$XDG_DATA_HOME/morv-pixrun/lessons" ]] || fail "the lesson did not work in the user's folder"
pages=("$prefix"/share/man/man1/*.1.gz)
((${#pages[@]} == 5)) || fail "${#pages[@]} manual pages, not 5"
for page in "${pages[@]}"; do
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" | grep -q '^NAME' || fail "$(basename "$page") renders no NAME"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate --no-hints "$prefix"/share/applications/*.desktop
fi
echo "check-installed: $prefix runs"
