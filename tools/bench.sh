#!/usr/bin/env bash
# Service benchmarks, run by `./velk bench` after the build (wrk and nginx-light installed):
#   1. the unread-count request rate of velk-service next to nginx answering a fixed JSON body,
#      same wrk threads, connections and duration, in one run;
#   2. the member-list latency (p50/p95/p99) at 100,000 members on SQLite.
# Targets: at least half of nginx's rate; member list p95 under 20 ms.
# The two rate runs alternate for ROUNDS rounds (default 3) and the medians are compared, so
# that a change of load on the machine during the run hits both alike.
# Environment: BUILD (build folder, default build), DURATION (seconds per run, default 10),
# CONNECTIONS (rate runs, default 64), LIST_CONNECTIONS (latency run, default 4),
# THREADS (wrk threads, default 4), MEMBERS (default 100000), SERVICE_THREADS (worker
# threads of velk-service, default: the number of cores, like nginx's worker_processes auto).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
duration=${DURATION:-10}
connections=${CONNECTIONS:-64}
list_connections=${LIST_CONNECTIONS:-4}
rounds=${ROUNDS:-3}
threads=${THREADS:-4}
members=${MEMBERS:-100000}
bin=$build/bin
lua=$here/bench/service/post.lua

for tool in wrk nginx; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 1; }
done
for exe in velk-service velk_bench_seed; do
  [ -x "$bin/$exe" ] || { echo "bench: $bin/$exe is missing (build first)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/velk-bench-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
web=$(free_port); a=$(free_port); b=$(free_port); c=$(free_port); ng=$(free_port)
seal_service=Bench000Svc
seal_user=Bench000Usr
seal_login=Bench000Log
cat >"$work/velk.ini" <<INI
[service]
mainURL1=http://127.0.0.1:$web/webservice1.asmx/
mainURL2=http://127.0.0.1:$a/upload
mainURL3=http://127.0.0.1:$b/upload
mainURL4=http://127.0.0.1:$c/upload
mainURL5=http://127.0.0.1:$a/anns
phpURL=http://127.0.0.1:$a/upload.php/
phpURL2=http://127.0.0.1:$b/upload.php/
phpURL3=http://127.0.0.1:$c/upload.php/
[server]
threads=${SERVICE_THREADS:-$(nproc)}
[seals]
sealService=$seal_service
sealSelectUser=$seal_user
sealLogin=$seal_login
INI

echo "bench: seeding $members members (SQLite)" >&2
"$bin/velk_bench_seed" "$work/data" "$members" >/dev/null

# The request log goes to a file, as an operator would keep it.
"$bin/velk-service" --config "$work/velk.ini" --data "$work/data" 2>"$work/service.log" &
pids+=($!)

mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<NGX
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  server {
    listen 127.0.0.1:$ng;
    location / { default_type application/json; return 200 '[{"MsgCount":3}]'; }
  }
}
NGX
nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
pids+=($!)

for i in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$web") 2>/dev/null && (exec 3<>"/dev/tcp/127.0.0.1/$ng") 2>/dev/null && break
  sleep 0.2
done

run() {  # run NAME CONNECTIONS URL BODY
  local t=$threads
  [ "$2" -lt "$t" ] && t=$2
  VELK_BENCH_TOKEN=$token VELK_BENCH_BODY=$4 wrk -t"$t" -c"$2" -d"${duration}s" -s "$lua" "$3" |
    grep '^RESULT' | sed "s/^RESULT/$1/"
}

unread="QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=201$seal_user"
list="QueryValueMain=false,@,false,@, And a.User_Gender=2,@,31.9500,@,35.9100,@,,@,,@,40,@,241,@,201,@,,@,,@,false$seal_service"

# Member 201 signs in by its device, as the app does; its requests carry the sign-in token.
token=$(python3 -c 'import json, sys, urllib.request
r = urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=sys.argv[2].encode()))
print(json.loads(r.read())[0]["C_Token"])' "http://127.0.0.1:$web/webservice1.asmx/getLoginData2" \
  "Phone_UDIDs=bench-201@_#_@bench@_#_@linux@_#_@1$seal_login")
check=$(python3 -c 'import sys, urllib.request
r = urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=sys.argv[2].encode(),
                                                  headers={"Authorization": "Bearer " + sys.argv[3]}))
print(r.read().decode())' "http://127.0.0.1:$web/webservice1.asmx/GeneralSQL" "$unread" "$token" 2>&1 || true)
case "$check" in *MsgCount*) ;; *) echo "bench: unread count request failed: $check" >&2; exit 1 ;; esac

echo "bench: $threads wrk threads, $connections connections (member list: $list_connections), ${duration}s each" >&2
svc_rates=()
ngx_rates=()
rate() { sed -n 's/.* rate=\([0-9]*\).*/\1/p' <<<"$1"; }
p95() { sed -n 's/.* p95_ms=\([0-9.]*\).*/\1/p' <<<"$1"; }
for r in $(seq 1 "$rounds"); do
  svc=$(run velk-unread "$connections" "http://127.0.0.1:$web/webservice1.asmx/GeneralSQL" "$unread")
  ngx=$(run nginx-fixed "$connections" "http://127.0.0.1:$ng/webservice1.asmx/GeneralSQL" "$unread")
  echo "round $r: $svc"
  echo "round $r: $ngx"
  svc_rates+=("$(rate "$svc")")
  ngx_rates+=("$(rate "$ngx")")
done
lst=$(run velk-member-list "$list_connections" "http://127.0.0.1:$web/webservice1.asmx/GeneralSQLSearch" "$list")
echo "$lst"

python3 - "${svc_rates[*]}" "${ngx_rates[*]}" "$(p95 "$lst")" "$members" <<'PY'
import statistics, sys
svc = statistics.median(float(x) for x in sys.argv[1].split())
ngx = statistics.median(float(x) for x in sys.argv[2].split())
p95, members = float(sys.argv[3]), sys.argv[4]
ratio = svc / ngx if ngx else 0.0
print(f"unread count (median): {svc:.0f} req/s, nginx fixed body: {ngx:.0f} req/s, ratio {ratio:.2f} "
      f"(target >= 0.50) {'OK' if ratio >= 0.5 else 'BELOW TARGET'}")
print(f"member list at {members} members: p95 {p95:.2f} ms (target < 20 ms) "
      f"{'OK' if p95 < 20 else 'ABOVE TARGET'}")
PY
