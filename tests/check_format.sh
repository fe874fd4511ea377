#!/usr/bin/env bash
# Every tracked C and C++ source must be as clang-format (with the repository's .clang-format)
# writes it. Prints the offending places and fails. Installs clang-format through ./velk deps
# when it is missing; skips (exit 77) only where there is no git history to list the tracked
# files, as in an exported source tree.
set -u
root=${1:?usage: check_format.sh SOURCE_DIR}
cd "$root" || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check_format: clang-format is missing; installing it with ./velk deps"
  ./velk deps
  command -v clang-format >/dev/null 2>&1 || { echo "check_format: no clang-format"; exit 1; }
fi
if ! command -v git >/dev/null 2>&1; then
  echo "check_format: git not installed; skipped"
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_format: $root is not a git work tree; skipped"
  exit 77
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${#files[@]}" -eq 0 ]; then
  echo "check_format: no tracked sources"
  exit 1
fi
# Files listed in the index but deleted in the work tree are not ours to check.
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done
if ! printf '%s\0' "${present[@]}" | xargs -0 clang-format --dry-run -Werror; then
  echo "check_format: run clang-format -i on the files above"
  exit 1
fi
echo "check_format: ${#present[@]} files formatted"
