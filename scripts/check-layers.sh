#!/usr/bin/env bash
# Fails when a source file includes a header of a folder it may not use.
#
# Every scripts/layers/*.txt is read together. Lines:
#   folder: layer        the folder's layer (every source folder of a listed tree needs one)
#   folder -> folder     the first folder's files may include the second folder's headers
#   # comment
# An include "a/b/c.h" names folder a/b; a folder always uses itself. Includes without a
# folder (generated headers, system headers in <>) are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer_of allowed
roots=()
shopt -s nullglob
tables=(scripts/layers/*.txt)
if ((${#tables[@]} == 0)); then
  echo "check-layers: no tables in scripts/layers" >&2
  exit 1
fi
for table in "${tables[@]}"; do
  line_number=0
  while IFS= read -r line || [[ -n "$line" ]]; do
    line_number=$((line_number + 1))
    line="${line%%#*}"
    read -r -a words <<<"$line" || true
    ((${#words[@]} == 0)) && continue
    if ((${#words[@]} == 3)) && [[ "${words[1]}" == "->" ]]; then
      allowed["${words[0]} ${words[2]}"]=1
    elif ((${#words[@]} == 2)) && [[ "${words[0]}" == *: ]]; then
      folder="${words[0]%:}"
      layer_of["$folder"]="${words[1]}"
      root="${folder%%/*}"
      [[ " ${roots[*]-} " == *" $root "* ]] || roots+=("$root")
    else
      echo "$table:$line_number: cannot read \"$line\"" >&2
      exit 1
    fi
  done <"$table"
done

failures=0
# Every folder with sources under a listed tree must have a layer.
while IFS= read -r dir; do
  if [[ -z "${layer_of[$dir]+set}" ]]; then
    echo "check-layers: $dir has sources but no layer in scripts/layers/*.txt"
    failures=$((failures + 1))
  fi
done < <(find "${roots[@]}" \( -name '*.h' -o -name '*.cpp' \) -printf '%h\n' | sort -u)

for folder in "${!layer_of[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    while IFS=: read -r number include; do
      target="${include#*\"}"
      target="${target%\"*}"
      [[ "$target" == */* ]] || continue
      used="${target%/*}"
      [[ "$used" == "$folder" ]] && continue
      if [[ -z "${allowed["$folder $used"]+set}" ]]; then
        echo "$file:$number: #include \"$target\": $folder (${layer_of[$folder]}) may not use $used (${layer_of[$used]:-no layer})"
        failures=$((failures + 1))
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done
done

if ((failures > 0)); then
  echo "check-layers: $failures include(s) against the layer tables" >&2
  exit 1
fi
echo "check-layers: every include follows scripts/layers/*.txt"
