#!/usr/bin/env bash
# Writes a contact sheet of the generated icons, buttons, placeholders, logos and emote
# thumbnails (base sizes, with a few flags), and prints its path.
#   tools/assets/sheet.sh [--sheet] [ASSET_DIR]
# ASSET_DIR defaults to $VELK_ASSET_DIR, else build/assets of this repository.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "${1:-}" = "--sheet" ] && shift
dir=${1:-${VELK_ASSET_DIR:-$here/../../build/assets}}
dir=$(cd "$dir" && pwd) || { echo "sheet.sh: no asset folder $dir (build first)" >&2; exit 1; }
command -v montage >/dev/null || { echo "sheet.sh: needs ImageMagick's montage" >&2; exit 1; }
out=$dir/contact-sheet.png

files=()
while IFS= read -r f; do files+=("$f"); done < <(
  cd "$dir" && find images -name '*.png' ! -name '*@*' \
    ! -path 'images/flags/*' ! -path 'images/flagss/*' ! -path 'images/sprites/emotes/[0-9]*' \
    ! -name bgb.png | sort
  cd "$dir" && for c in sa ae jo eg us gb jj uu; do echo "images/flags/$c.png"; done)
[ ${#files[@]} -gt 0 ] || { echo "sheet.sh: no images under $dir/images" >&2; exit 1; }

(cd "$dir" && montage -font Carlito -pointsize 11 -label '%d/%f' -background '#e8ebf2' \
  -fill '#1e263c' -geometry '150x150>+10+8' -tile 12x "${files[@]}" "$out")
echo "$out"
