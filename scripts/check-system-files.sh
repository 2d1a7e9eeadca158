#!/usr/bin/env bash
# Proves that every file the build reads from the system comes from a package that
# scripts/install-deps.sh installs, so a fresh machine builds with the README's commands.
# Usage: scripts/check-system-files.sh BUILD_DIR
# BUILD_DIR/system-files.txt lists "path package" lines, written at configure time.
set -euo pipefail
cd "$(dirname "$0")/.."
manifest="${1:?usage: check-system-files.sh BUILD_DIR}/system-files.txt"
if [[ ! -s "$manifest" ]]; then
  echo "check-system-files: $manifest is missing or empty: configure the build first" >&2
  exit 1
fi
mapfile -t installed < <(scripts/install-deps.sh --list)
failures=0
while read -r path declared; do
  [[ -z "$path" ]] && continue
  owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  if [[ -z "$owner" ]]; then
    echo "check-system-files: $path belongs to no installed package" >&2
    failures=$((failures + 1))
    continue
  fi
  if [[ "$owner" != "$declared" ]]; then
    echo "check-system-files: $path comes from $owner, but the build names $declared" >&2
    failures=$((failures + 1))
  fi
  if ! printf '%s\n' "${installed[@]}" | grep -qx "$owner"; then
    echo "check-system-files: $path comes from $owner, which scripts/install-deps.sh does not install" >&2
    failures=$((failures + 1))
  fi
done <"$manifest"
if ((failures > 0)); then
  exit 1
fi
echo "check-system-files: every file in $manifest comes from a package install-deps.sh installs"
