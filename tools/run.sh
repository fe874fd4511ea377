#!/usr/bin/env bash
# Runs the built app against the local velk-service (called by `./velk run` after the build).
#   With a display: opens the app's window; the service stops when the window closes.
#   Without one: runs the app headless, walks the first start through the control interface,
#   saves a PNG of each screen under run/screens/, and stops everything.
# Extra arguments go to the app.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

build=${VELK_BUILD_DIR:-build}
app=$build/bin/velk
service=${VELK_SERVICE:-$build/bin/velk-service}
config=${VELK_CONFIG:-config/velk.ini}
log() { printf '\033[1mvelk run:\033[0m %s\n' "$*" >&2; }

[ -x "$app" ] || { log "$app is missing; build first (./velk build)"; exit 1; }

service_pid=""
app_pid=""
cleanup() {
  # Only the processes this script started, by their ids.
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# host and port of the web service, from mainURL1 of the settings file
url=$(sed -n 's/^[[:space:]]*mainURL1[[:space:]]*=[[:space:]]*//p' "$config" | head -n1)
hostport=${url#*://}
hostport=${hostport%%/*}
svc_host=${hostport%%:*}
svc_port=${hostport##*:}
[ "$svc_port" = "$hostport" ] && svc_port=80

answers() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

if answers "$svc_host" "$svc_port"; then
  log "a web service already answers on $svc_host:$svc_port; using it"
elif [ -x "$service" ]; then
  mkdir -p run/data
  log "starting velk-service (demo data in run/data)"
  "$service" --config "$config" --data run/data --demo >run/service.log 2>&1 &
  service_pid=$!
  for _ in $(seq 1 200); do
    answers "$svc_host" "$svc_port" && break
    kill -0 "$service_pid" 2>/dev/null || { log "velk-service stopped; see run/service.log"; exit 1; }
    sleep 0.1
  done
  answers "$svc_host" "$svc_port" || { log "velk-service does not answer on $svc_host:$svc_port"; exit 1; }
else
  log "no $service: the app will run without its web service (it keeps retrying)"
fi

if [ -f "${VELK_WEB_DIR:-build-web/app}/index.html" ]; then
  log "the browser app: http://$svc_host:$svc_port/app/ (a phone on the same network:" \
    "[server] bindAddress, see service/README.md)"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p run/app/documents run/app/temp
  log "opening the app (documents in run/app/documents)"
  "$app" --config "$config" --documents run/app/documents --temp run/app/temp "$@" &
  app_pid=$!
  wait "$app_pid" || true
  app_pid=""
  exit 0
fi

# No display: a fresh first start, walked and photographed.
rm -rf run/headless run/screens
mkdir -p run/headless/documents run/headless/temp run/screens
log "no display: running headless and walking the first start"
"$app" --headless --control 0 --print-startup-time --config "$config" \
  --documents run/headless/documents --temp run/headless/temp "$@" >run/app.log 2>&1 &
app_pid=$!
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^control listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' run/app.log | head -n1)
  [ -n "$port" ] && break
  kill -0 "$app_pid" 2>/dev/null || { log "the app stopped; see run/app.log"; cat run/app.log >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { log "the app opened no control port; see run/app.log"; exit 1; }
status=0
python3 tools/walk_first_start.py --port "$port" --out run/screens || status=$?
grep -h '^first frame after' run/app.log >&2 || true
log "screenshots: $here/run/screens/"
ls -1 run/screens >&2 || true
exit "$status"
