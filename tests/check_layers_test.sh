#!/usr/bin/env bash
# The layer check itself, on a small tree: an unlisted edge fails and is named, a listed one
# passes, an include inside one folder or of a missing file makes no edge, and a Qt header in
# the core fails whatever the list says.
set -u
check=${1:?usage: check_layers_test.sh CHECK_LAYERS_SH}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core" "$tree/platform/qt" "$tree/tests"
printf '#include "platform/qt/window.h"\n#include "core/state.h"\n#include "generated.h"\n' >"$tree/core/app.cpp"
: >"$tree/core/state.h"
: >"$tree/platform/qt/window.h"
fail=0
expect() {  # expect <want status> <grep pattern or -> <allowlist text>
  printf '%s\n' "$3" >"$tree/tests/layers.allow"
  out=$("$check" "$tree" 2>&1); got=$?
  if [ "$got" -ne "$1" ] || { [ "$2" != - ] && ! grep -qF -- "$2" <<<"$out"; }; then
    printf 'FAILED: want status %s and "%s" with list [%s], got %s:\n%s\n' "$1" "$2" "$3" "$got" "$out"
    fail=1
  fi
}
expect 1 "core -> platform/qt   (first at core/app.cpp:1)" "# nothing listed"
expect 0 "layers ok: 1 folder edges" "core -> platform/qt"
expect 0 "listed but unused" "$(printf 'core -> platform/qt\nplatform/qt -> core')"
printf '#include <QWidget>\n' >>"$tree/core/state.h"
expect 1 "Qt includes outside platform/qt" "core -> platform/qt"
[ $fail -eq 0 ] && echo "check_layers behaves"
exit $fail
