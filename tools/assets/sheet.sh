#!/usr/bin/env bash
# Writes a contact sheet of the generated icons, buttons, placeholders, logos and emote
# thumbnails (base sizes, with a few flags and demo portraits), and prints its path.
#   tools/assets/sheet.sh [--sheet] [ASSET_DIR]
# ASSET_DIR defaults to $VELK_ASSET_DIR, else build/assets of this repository. The sheet is
# drawn by velk_asset_gen from the build folder beside ASSET_DIR (or $VELK_ASSET_GEN).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "${1:-}" = "--sheet" ] && shift
dir=${1:-${VELK_ASSET_DIR:-$here/../../build/assets}}
dir=$(cd "$dir" 2>/dev/null && pwd) || { echo "sheet.sh: no asset folder ${1:-} (build first)" >&2; exit 1; }
gen=${VELK_ASSET_GEN:-$dir/../bin/velk_asset_gen}
[ -x "$gen" ] || { echo "sheet.sh: no generator at $gen (build first)" >&2; exit 1; }
exec "$gen" --sheet "$dir"
