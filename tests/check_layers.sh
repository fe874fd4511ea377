#!/usr/bin/env bash
# The layers, checked on the sources:
#  - the include graph between folders is the one in tests/layers.allow: an include from a
#    file in folder A of a header in folder B (A != B) needs the line "A -> B" there. A new
#    edge is a design decision: add it to the list in the same change, or include something
#    else. Quoted includes count, resolved from the source root or from the including file's
#    folder; system includes (<...>) do not;
#  - no Qt header is reachable from the layers that must run under the sim backend.
# Prints every offending edge with one place that makes it, and fails.
set -u
root=${1:?usage: check_layers.sh SOURCE_DIR [ALLOWLIST]}
allow=${2:-$root/tests/layers.allow}
cd "$root" || exit 1
status=0

qt=$(grep -rnE '#include *[<"](Q[A-Za-z]+|qt[a-z]*/)' platform/api engine control shared core screens \
  platform/sim 2>/dev/null)
if [ -n "$qt" ]; then
  echo "Qt includes outside platform/qt:"; echo "$qt"; status=1
fi

[ -f "$allow" ] || { echo "check_layers: no allowlist at $allow"; exit 1; }
sources=$(mktemp) edges=$(mktemp)
trap 'rm -f "$sources" "$edges"' EXIT
find . \( -name .git -o -path './build*' -o -name node_modules \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's#^\./##' | sort >"$sources"

# "from -> to<TAB>file:line" for every include that leaves its folder.
xargs -d '\n' grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' <"$sources" |
  awk -v list="$sources" '
    function dir(p) { return sub(/\/[^\/]*$/, "", p) ? p : "." }
    BEGIN { while ((getline f < list) > 0) known[f] = 1 }
    {
      split($0, part, ":"); file = part[1]; line = part[2]
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      from = dir(file)
      if (inc in known) target = inc
      else if ((from "/" inc) in known) target = from "/" inc
      else next
      to = dir(target)
      if (to != from) print from " -> " to "\t" file ":" line
    }' | sort -t $'\t' -k1,1 -u >"$edges"

allowed=$(grep -vE '^[[:space:]]*(#|$)' "$allow" | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | sort -u)
bad=$(cut -f1 "$edges" | sort -u | comm -23 - <(printf '%s\n' "$allowed"))
if [ -n "$bad" ]; then
  echo "includes across edges that tests/layers.allow does not list:"
  while read -r edge; do
    printf '  %s   (first at %s)\n' "$edge" "$(grep -F "$edge"$'\t' "$edges" | head -1 | cut -f2)"
  done <<<"$bad"
  status=1
fi
# Listed edges that no include uses any more: worth deleting, but not an error.
stale=$(comm -13 <(cut -f1 "$edges" | sort -u) <(printf '%s\n' "$allowed"))
[ -n "$stale" ] && printf 'check_layers: listed but unused (delete them from the list):\n%s\n' "$stale"
[ $status -eq 0 ] && echo "layers ok: $(cut -f1 "$edges" | sort -u | wc -l) folder edges, all listed"
exit $status
