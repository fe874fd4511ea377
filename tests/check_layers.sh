#!/usr/bin/env bash
# Fails when a Qt header is reachable from the layers that must run under the sim backend.
set -u
root=$1
hits=$(grep -rnE '#include *[<"](Q[A-Za-z]+|qt[a-z]*/)' "$root/platform/api" "$root/engine" "$root/control" "$root/core" "$root/screens" "$root/platform/sim" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "Qt includes outside platform/qt:"; echo "$hits"; exit 1
fi
echo "layers ok"
