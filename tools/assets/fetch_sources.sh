#!/usr/bin/env bash
# Installs the npm packages named in tools/assets/package.json (pinned by its lock file)
# into DIR/node_modules, for velk_asset_gen to render. Always exits 0: when npm or the
# registry cannot be reached the generator falls back to drawn placeholders, and this
# script says so.
set -u
dir=${1:?usage: fetch_sources.sh DIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
if ! command -v npm >/dev/null 2>&1; then
  echo "fetch_sources: npm not found; flags and emoji will be drawn placeholders" >&2
elif (cd "$dir" && timeout 180 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error \
    --fetch-retries=1 --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=5000); then
  echo "fetch_sources: installed flag-icons and @twemoji/svg into $dir/node_modules"
else
  echo "fetch_sources: npm ci failed; flags and emoji will be drawn placeholders" >&2
fi
date -u > "$dir/.installed"
