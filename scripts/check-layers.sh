#!/usr/bin/env bash
# Fails when a source file includes a header of a folder it may not use, when a library
# links one whose folder it may not use, or when morvdb's link closure holds the graphics
# library or the toolkit.
#
# Every scripts/layers/*.txt is read together. Lines:
#   folder: layer          the folder's layer (every source folder of a listed tree needs one)
#   folder -> folder       the first folder's files may include the second folder's headers
#                          (and its library may link the second's)
#   folder => folder       the first folder's library may link the second's, not include it
#                          (a program linking the back end behind an interface of host/)
#   target = folder ...    the CMake target built from these folders, where its name is not
#                          the folder's with "_" for "/" (morv_ui is morv/ui)
#   # comment
# An include "a/b/c.h" or <a/b/c.h> names folder a/b; a folder always uses itself. Includes
# without a folder (generated headers) and <> includes outside the listed trees (system
# headers) are not checked.
#
# The link edges come from `cmake --graphviz` of a configure in a scratch folder (BUILD_DIR
# in the environment names an existing build folder to configure there instead).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer_of allowed linkable folders_of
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
      linkable["${words[0]} ${words[2]}"]=1
    elif ((${#words[@]} == 3)) && [[ "${words[1]}" == "=>" ]]; then
      linkable["${words[0]} ${words[2]}"]=1
    elif ((${#words[@]} >= 3)) && [[ "${words[1]}" == "=" ]]; then
      folders_of["${words[0]}"]="${words[*]:2}"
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

# The includes: "a/b/c.h" always, <a/b/c.h> when a is one of the listed trees.
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]'
for folder in "${!layer_of[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    while IFS=: read -r number include; do
      if [[ "$include" =~ \"([^\"]*)\" ]]; then
        target="${BASH_REMATCH[1]}"
        shown="\"$target\""
      elif [[ "$include" =~ \<([^\>]*)\> ]]; then
        target="${BASH_REMATCH[1]}"
        shown="<$target>"
        [[ " ${roots[*]} " == *" ${target%%/*} "* ]] || continue
      else
        continue
      fi
      [[ "$target" == */* ]] || continue
      used="${target%/*}"
      [[ "$used" == "$folder" ]] && continue
      if [[ -z "${allowed["$folder $used"]+set}" ]]; then
        echo "$file:$number: #include $shown: $folder (${layer_of[$folder]}) may not use $used (${layer_of[$used]:-no layer})"
        failures=$((failures + 1))
      fi
    done < <(grep -nE "$include_pattern" "$file" || true)
  done
done

# The folders a CMake target is built from: its line in the tables, or its name with "/"
# for "_" when that is a listed folder; nothing for targets outside the tables (tests,
# tools, external libraries).
target_folders() {
  local name="$1"
  if [[ -n "${folders_of[$name]+set}" ]]; then
    echo "${folders_of[$name]}"
  elif [[ -n "${layer_of[${name//_//}]+set}" ]]; then
    echo "${name//_//}"
  fi
}

# The link edges, from a configure in a scratch folder.
build_dir="${BUILD_DIR:-}"
scratch=""
if [[ -z "$build_dir" ]]; then
  scratch="$(mktemp -d)"
  build_dir="$scratch"
fi
graph="$(mktemp)"
trap 'rm -rf "$graph" ${scratch:+"$scratch"}' EXIT
{
  echo 'set(GRAPHVIZ_EXTERNAL_LIBS FALSE)'
  echo 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)'
  echo 'set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)'
} >"$build_dir/CMakeGraphVizOptions.cmake"
configure_args=(-S . -B "$build_dir" "--graphviz=$graph")
[[ -n "$scratch" ]] && configure_args+=(-DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF)
if ! cmake "${configure_args[@]}" >"$graph.log" 2>&1; then
  cat "$graph.log" >&2
  rm -f "$graph.log"
  echo "check-layers: cmake could not configure the project for its link graph" >&2
  exit 1
fi
rm -f "$graph.log" "$build_dir/CMakeGraphVizOptions.cmake"

declare -A links_of
while read -r from to; do
  links_of["$from"]+=" $to"
  from_folders="$(target_folders "$from")"
  to_folders="$(target_folders "$to")"
  [[ -n "$from_folders" && -n "$to_folders" ]] || continue
  ok=""
  for a in $from_folders; do
    for b in $to_folders; do
      [[ "$a" == "$b" || -n "${linkable["$a $b"]+set}" ]] && ok=1
    done
  done
  if [[ -z "$ok" ]]; then
    echo "link $from -> $to: ${from_folders// /, } may not use ${to_folders// /, }"
    failures=$((failures + 1))
  fi
done < <(sed -n 's|.*// \([^ ]*\) -> \([^ ]*\)$|\1 \2|p' "$graph")

# morvdb is the database on the command line: nothing of it draws.
declare -A reached=()
pending=(morvdb)
while ((${#pending[@]} > 0)); do
  name="${pending[0]}"
  pending=("${pending[@]:1}")
  for next in ${links_of[$name]-}; do
    [[ -n "${reached[$next]+set}" ]] && continue
    reached["$next"]=1
    pending+=("$next")
  done
done
for drawing in morv_gfx morv_ui; do
  if [[ -n "${reached[$drawing]+set}" ]]; then
    echo "link morvdb: its link closure holds $drawing"
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then
  echo "check-layers: $failures include(s) or link(s) against the layer tables" >&2
  exit 1
fi
echo "check-layers: every include and link follows scripts/layers/*.txt"
