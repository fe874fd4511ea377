#!/usr/bin/env bash
# Service and codec benchmarks, run by `./velk bench` after the build (wrk, nginx-light and
# PostgreSQL installed). In one run, side by side:
#   1. the unread-count poll of velk-service next to nginx answering a fixed JSON body, each
#      pinned in turn to the same server cores (one core, then every server core), wrk pinned
#      to cores of its own; rounds alternate and medians are compared. Ratios are given per
#      request rate and per second of server CPU; a generator near saturation is flagged.
#   2. the same poll open-loop at a fixed rate (60% of nginx's one-core maximum): p99;
#   3. the member list at each size (SIZES) for a caller inside the populated area and one
#      far outside it, on SQLite and PostgreSQL, LIST_CONNECTIONS connections;
#   4. the codec benchmark (bench_core);
#   5. the app's drawing, offscreen (bench_home: 40 cards and a profile page; bench_thread: a
#      chat thread of 10,000 rows against one of 50, time, peak resident size and heap;
#      bench_freeze: hostile and large replies, the longest event-loop turn and the memory);
#   6. the app idle (bench/idle/idle_bench.py): home, settings and an open thread beside a bare
#      Qt widget app on the same core, in a window (Xvfb) and headless, and an older build of
#      the app (BEFORE_APP) beside it; its table is printed after the others;
#   7. the browser app (bench/web/web_bench.py) beside the Qt app: bytes before the first
#      screen, first frames, home's frames while scrolling, idle CPU and the tab's memory; the
#      service on the third core from the top, chromium and the Qt app on the two above it.
# It ends with a table of figures, targets and which fall short. Seeded databases are kept
# under build/bench-cache (keyed by the seeder's source), so later runs skip the seeding.
# Environment: BUILD (default build), DURATION (s per run, 5), ROUNDS (3), CONNECTIONS (64),
# LIST_CONNECTIONS (16), SIZES ("10000 100000 1000000"), STORES ("sqlite postgresql"),
# BEFORE (another velk-service binary, measured beside this one in every figure), BEFORE_APP
# (another build of the app, for the idle figures), PARTS ("poll list codec idle web": which of
# the figures to take), IDLE_SECONDS (30, the idle window per screen), WEB_PAGE (the browser
# app, build-web/app), SERVER_CORE and GEN_CORES (the one-core server's core and the
# generator's cores, e.g. 12 and 13,14 on a machine whose last cores are kept for
# measurements; default: core 0 and the top cores), LAYOUTS ("one all": the poll on one server
# core, then on every server core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
bin=$build/bin
duration=${DURATION:-5}
rounds=${ROUNDS:-3}
connections=${CONNECTIONS:-64}
list_connections=${LIST_CONNECTIONS:-16}
sizes=${SIZES:-"10000 100000 1000000"}
stores=${STORES:-"sqlite postgresql"}
before=${BEFORE:-}
parts=${PARTS:-"poll list codec idle web"}
part() { [[ " $parts " == *" $1 "* ]]; }
pgbin=/usr/lib/postgresql/15/bin
measured="python3 $here/bench/service/measured.py"
lua=$here/bench/service/post.lua

for tool in wrk nginx taskset; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 1; }
done
for exe in velk-service velk_bench_seed velk_bench_open_loop; do
  [ -x "$bin/$exe" ] || { echo "bench: $bin/$exe is missing (build first)" >&2; exit 1; }
done

# Core layout: servers from core 0 up, the load generator on the top cores.
cores=$(nproc)
gen_cores=$(( cores >= 8 ? 2 + (cores - 8) / 4 : 2 ))
server_cores=$(( cores - gen_cores ))
if [ "$cores" -lt 4 ]; then
  echo "bench: this machine has $cores cores; the layout needs at least 4 (servers on their" \
       "own cores, two for the load generator), so rate and latency figures would measure" \
       "the generator and the servers fighting for cores. Only the codec benchmark runs." >&2
  [ -x "$bin/bench_core" ] && "$bin/bench_core" --benchmark_min_time=0.2
  [ -x "$bin/bench_home" ] && "$bin/bench_home"
  [ -x "$bin/bench_thread" ] && "$bin/bench_thread"
  exit 0
fi
gen_set="$server_cores-$(( cores - 1 ))"
all_set="0-$(( server_cores - 1 ))"
one_set="0"
if [ -n "${SERVER_CORE:-}${GEN_CORES:-}" ]; then
  [ -n "${SERVER_CORE:-}" ] && [ -n "${GEN_CORES:-}" ] ||
    { echo "bench: SERVER_CORE and GEN_CORES go together" >&2; exit 1; }
  one_set=$SERVER_CORE
  gen_set=$GEN_CORES
fi
layouts=${LAYOUTS:-"one all"}
# The generator's cores one by one: their number, and the two the open loop's processes take.
read -r gen_cores first_gen second_gen < <(python3 -c 'import sys
cores = []
for p in sys.argv[1].split(","):
    a, _, b = p.partition("-")
    cores += range(int(a), int(b or a) + 1)
print(len(cores), cores[0], cores[1 % len(cores)])' "$gen_set")

work=$(mktemp -d /tmp/velk-bench-XXXXXX)
chmod 755 "$work"  # the PostgreSQL server (its own user) puts its socket below it
cache=$build/bench-cache
mkdir -p "$cache"
results=$work/results
: >"$results"
echo "duration=$duration" >>"$results"
echo "gen_cores=$gen_cores" >>"$results"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${pg_data:-}" ] && runpg "$pgbin/pg_ctl" -D "$pg_data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
note() { echo "$*" >&2; }
record() { echo "$1=$2" >>"$results"; }
load() { cut -d' ' -f1 /proc/loadavg; }

note "bench: $cores cores: servers on $one_set (one core) and $all_set (all server cores)," \
     "load generator on $gen_set; load average $(load)"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
seal_service=Bench000Svc
seal_user=Bench000Usr
seal_login=Bench000Log

# write_config FILE STORE CONNINFO THREADS: a service configuration on fresh ports.
write_config() {
  local web a b c
  web=$(free_port); a=$(free_port); b=$(free_port); c=$(free_port)
  cat >"$1" <<INI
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
threads=$4
store=$2
postgresConninfo=$3
[seals]
sealService=$seal_service
sealSelectUser=$seal_user
sealLogin=$seal_login
INI
  echo "$web"
}

wait_port() {
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  note "bench: nothing listens on port $1"; return 1
}

# start_service BINARY CORES STORE CONNINFO THREADS DATA: starts it pinned; sets svc_pid, svc_port.
start_service() {
  local conf=$work/velk-$RANDOM.ini
  svc_port=$(write_config "$conf" "$3" "$4" "$5")
  # The request log goes to a file, as an operator would keep it.
  taskset -c "$2" "$1" --config "$conf" --data "$6" 2>>"$work/service.log" &
  svc_pid=$!
  pids+=("$svc_pid")
  wait_port "$svc_port"
  # Member 201 signs in by its device, as the app does, and its requests carry the sign-in
  # token; a service without tokens answers none and the requests go without one.
  bench_token=$(python3 -c 'import json, sys, urllib.request
try:
    r = urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=sys.argv[2].encode()))
    print(json.loads(r.read())[0].get("C_Token", ""))
except Exception:
    print("")' "http://127.0.0.1:$svc_port/webservice1.asmx/getLoginData2" \
    "Phone_UDIDs=bench-201@_#_@bench@_#_@linux@_#_@1$seal_login")
}
bench_token=""
stop_pid() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# start_nginx CORES WORKERS: sets ngx_pid, ngx_port. keep-alive without the 1,000 cap.
start_nginx() {
  ngx_port=$(free_port)
  local dir=$work/nginx-$1
  mkdir -p "$dir"
  cat >"$dir/nginx.conf" <<NGX
worker_processes $2;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 100000000;
  keepalive_timeout 300s;
  client_body_temp_path $dir/body;
  server {
    listen 127.0.0.1:$ngx_port;
    location / { default_type application/json; return 200 '[{"MsgCount":40}]'; }
  }
}
NGX
  taskset -c "$1" nginx -c "$dir/nginx.conf" -g 'daemon off;' &
  ngx_pid=$!
  pids+=("$ngx_pid")
  wait_port "$ngx_port"
}

gen_threads=$gen_cores
# wrk_run PIDS CONNECTIONS URL BODY: one closed-loop run, printing RESULT ... and CPU ... lines.
wrk_run() {
  local t=$gen_threads
  [ "$2" -lt "$t" ] && t=$2
  VELK_BENCH_TOKEN=$bench_token VELK_BENCH_BODY=$4 $measured "$1" -- taskset -c "$gen_set" wrk -t"$t" -c"$2" -d"${duration}s" \
    -s "$lua" "$3" | grep -E '^(RESULT|CPU)' | tr '\n' ' '
}
field() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<<" $2"; }

# --- Data: the seeded databases, cached by the seeder's source -------------------------------
stamp=$(cat "$here/bench/service/seed_members.cpp" "$here/service/sql/schema.sql" \
        "$here/service/members/position_index.cpp" | sha1sum | cut -c1-12)
sqlite_data() {  # sqlite_data SIZE -> a data folder holding a copy of the cached database
  local f=$cache/sqlite-$1-$stamp
  if [ ! -f "$f/velk.sqlite3" ]; then
    note "bench: seeding $1 members (SQLite, kept in $f)"
    rm -rf "$cache"/sqlite-"$1"-*
    "$bin/velk_bench_seed" "$f.tmp" "$1" >/dev/null
    mv "$f.tmp" "$f"
  fi
  local d=$work/sqlite-$1
  rm -rf "$d"; mkdir -p "$d"
  cp --reflink=auto "$f/velk.sqlite3" "$d/"
  echo "$d"
}

runpg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
pg_start() {
  pg_data=$cache/pg-$stamp
  pg_sock=$work/pg
  mkdir -p "$pg_sock"
  [ "$(id -u)" -eq 0 ] && chown postgres "$pg_sock"
  if [ ! -f "$pg_data/PG_VERSION" ]; then
    rm -rf "$cache"/pg-*
    mkdir -p "$pg_data"
    [ "$(id -u)" -eq 0 ] && chown postgres "$cache" "$pg_data"
    runpg "$pgbin/initdb" -D "$pg_data" -A trust -U velk -E UTF8 --no-locale >/dev/null
  fi
  runpg taskset -c "$all_set" "$pgbin/pg_ctl" -D "$pg_data" -l "$pg_sock/server.log" -w -o \
    "-c listen_addresses='' -c unix_socket_directories='$pg_sock' -c shared_buffers=512MB -c max_connections=200" \
    start >/dev/null
}
pg_conninfo() { echo "host=$pg_sock dbname=velk_$1 user=velk"; }
pg_data_for() {  # pg_data_for SIZE: seeds database velk_SIZE once
  if ! psql_q postgres "SELECT 1 FROM pg_database WHERE datname = 'velk_$1'" | grep -q 1; then
    note "bench: seeding $1 members (PostgreSQL, kept in $pg_data)"
    psql_q postgres "CREATE DATABASE velk_$1" >/dev/null
    if ! "$bin/velk_bench_seed" "$work/pgmedia-$1" "$1" "$(pg_conninfo "$1")" >/dev/null; then
      psql_q postgres "DROP DATABASE velk_$1" >/dev/null; return 1
    fi
  fi
  mkdir -p "$work/pgdata-$1"
  echo "$work/pgdata-$1"
}
psql_q() { "$pgbin/psql" -X -q -t -A -h "$pg_sock" -U velk -d "$1" -c "$2"; }

unread="QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=201$seal_user"
list_body() {  # list_body LAT LON [KIND]: KIND filtered or selective adds options and a filter
  local online=false nat=false filter=""
  # The home screen's options and a search filter, as a member sets them: online members of
  # the caller's nationality with one religion (about 0.7% of the members), and a very
  # selective filter (a marital status as well: about 0.1%, a few hundred at 100,000).
  case ${3:-} in
    filtered) online=true; nat=true; filter="a.User_Religion=1" ;;
    selective) online=true; nat=true; filter="a.User_Religion=1 And a.User_Marital_Status=2" ;;
  esac
  echo "QueryValueMain=$online,@,$nat,@, And a.User_Gender=2,@,$1,@,$2,@,,@,$filter,@,40,@,241,@,201,@,,@,,@,false$seal_service"
}
inside_lat=31.9500; inside_lon=35.9100   # Amman, in the middle of the seeded members
outside_lat=48.8566; outside_lon=2.3522  # Paris, far from every seeded member

# --- 1 and 2: the poll ----------------------------------------------------------------------
if part poll; then
poll_data=$(sqlite_data 100000)

servers=("velk" "nginx")
[ -n "$before" ] && servers=("velk" "before" "nginx")
start_server() {  # start_server NAME CORES THREADS: sets cur_pid cur_port
  case "$1" in
    velk) start_service "$bin/velk-service" "$2" sqlite "" "$3" "$poll_data"; cur_pid=$svc_pid; cur_port=$svc_port ;;
    before) start_service "$before" "$2" sqlite "" "$3" "$poll_data"; cur_pid=$svc_pid; cur_port=$svc_port ;;
    nginx) start_nginx "$2" "$3"; cur_pid=$ngx_pid; cur_port=$ngx_port ;;
  esac
}
path=/webservice1.asmx/GeneralSQL
for layout in $layouts; do
  if [ $layout = one ]; then set_=$one_set; n=1; else set_=$all_set; n=$server_cores; fi
  for r in $(seq 1 "$rounds"); do
    for s in "${servers[@]}"; do
      start_server "$s" "$set_" "$n"
      out=$(wrk_run "$cur_pid" "$connections" "http://127.0.0.1:$cur_port$path" "$unread")
      stop_pid "$cur_pid"
      note "poll $layout-core round $r $s: $out load=$(load)"
      errors=$(field errors "$out")
      [ "${errors:-0}" != 0 ] && note "bench: $s answered $errors requests with errors"
      record "poll_${layout}_${s}_rate" "$(field rate "$out")"
      record "poll_${layout}_${s}_srvcpu" "$(field server "$out")"
      record "poll_${layout}_${s}_gencpu" "$(field gen "$out")"
    done
  done
done

# Open loop at 60% of nginx's one-core maximum, two generator processes of half the rate each.
ngx_max=$(python3 -c "import statistics,sys; v=[float(l.split('=')[1]) for l in open('$results') if l.startswith('poll_one_nginx_rate=')]; print(int(statistics.median(v)))")
fixed=$(( ngx_max * 6 / 10 ))
record open_rate "$fixed"
for s in "${servers[@]}"; do
  start_server "$s" "$one_set" 1
  half=$(( fixed / 2 ))
  a=$(export VELK_BENCH_TOKEN=$bench_token
      taskset -c "$first_gen" "$bin/velk_bench_open_loop" "$cur_port" "$path" "$unread" "$half" 32 "$duration" &
      taskset -c "$second_gen" "$bin/velk_bench_open_loop" "$cur_port" "$path" "$unread" "$half" 32 "$duration"; wait)
  stop_pid "$cur_pid"
  note "open loop $s at $fixed req/s: $(tr '\n' ' ' <<<"$a") load=$(load)"
  record "open_${s}_p99" "$(grep RESULT <<<"$a" | sed -n 's/.*p99_ms=\([0-9.]*\).*/\1/p' | sort -g | tail -1)"
  record "open_${s}_gencpu" "$(grep RESULT <<<"$a" | sed -n 's/.*cpu=\([0-9.]*\).*/\1/p' | sort -g | tail -1)"
  record "open_${s}_errors" "$(grep RESULT <<<"$a" | sed -n 's/.*errors=\([0-9]*\).*/\1/p' | awk '{n += $1} END {print n + 0}')"
  record "open_${s}_behind" "$(grep RESULT <<<"$a" | sed -n 's/.*behind=\([0-9]*\).*/\1/p' | awk '{n += $1} END {print n + 0}')"
done

fi

# --- 3: the member list ---------------------------------------------------------------------
part list || stores=""
list_path=/webservice1.asmx/GeneralSQLSearch
list_servers=("velk")
[ -n "$before" ] && list_servers=("velk" "before")
for store in $stores; do
  if [ "$store" = postgresql ]; then
    if [ ! -x "$pgbin/pg_ctl" ]; then note "bench: no PostgreSQL in $pgbin; its rows are skipped"; continue; fi
    pg_start
  fi
  for size in $sizes; do
    if [ "$store" = sqlite ]; then data=$(sqlite_data "$size"); conninfo=""
    else data=$(pg_data_for "$size"); conninfo=$(pg_conninfo "$size"); fi
    for s in "${list_servers[@]}"; do
      exe=$bin/velk-service; [ "$s" = before ] && exe=$before
      start_service "$exe" "$all_set" "$store" "$conninfo" "$server_cores" "$data"
      for where in inside outside filtered selective; do
        case $where in
          inside|outside) eval "la=\$${where}_lat; lo=\$${where}_lon" ;;
          *) la=$inside_lat; lo=$inside_lon ;;
        esac
        out=$(wrk_run "$svc_pid" "$list_connections" "http://127.0.0.1:$svc_port$list_path" "$(list_body "$la" "$lo" "$where")")
        note "member list $store $size $where $s: $out load=$(load)"
        for f in p50_ms p95_ms p99_ms rate errors; do
          record "list_${store}_${size}_${where}_${s}_$f" "$(field "$f" "$out")"
        done
      done
      stop_pid "$svc_pid"
    done
  done
done

# --- 4: the codec ---------------------------------------------------------------------------
if ! part codec; then
  :
elif [ -x "$bin/bench_core" ]; then
  taskset -c "$one_set" "$bin/bench_core" --benchmark_min_time=0.2 2>&1 | tee "$work/core.txt" >&2
  awk '/^BM_/ {print "codec_" $1 "=" $2 " " $3}' "$work/core.txt" >>"$results"
else
  note "bench: bench_core is not built (libbenchmark-dev missing); no codec figures"
fi

# --- 5: the app's drawing -------------------------------------------------------------------
# Medians of five runs each, pinned like the codec. The peak resident size of a thread's opening
# is taken in a process of its own per size.
drawing_median() {  # drawing_median BINARY: prints NAME=MS for each benchmark's median
  taskset -c "$one_set" "$1" --benchmark_min_time=0.3 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | tee -a "$work/drawing.txt" |
    awk '/_median / {name = $1; sub(/^BM_/, "", name); sub(/_median$/, "", name);
                     gsub("/", "_", name); print "draw_" name "=" $2}'
}
for exe in bench_home bench_thread; do
  if [ -x "$bin/$exe" ]; then
    note "bench: $exe"
    drawing_median "$bin/$exe" >>"$results"
  else
    note "bench: $exe is not built (libbenchmark-dev or Qt missing); no drawing figures"
  fi
done
if [ -x "$bin/bench_thread" ]; then
  grep -E '^thread_heap_' "$work/drawing.txt" >>"$results" || true
  for rows in 50 10000; do
    taskset -c "$one_set" "$bin/bench_thread" --peak-rss=$rows 2>/dev/null >>"$results"
  done
fi

if [ -x "$bin/bench_freeze" ]; then
  note "bench: bench_freeze (hostile and large replies, a process per case)"
  taskset -c "$one_set" "$bin/bench_freeze" 2>/dev/null >>"$results"
else
  note "bench: bench_freeze is not built (Qt missing); no freeze figures"
fi

python3 "$here/bench/service/report.py" "$results" "$(load)" "$cores" "$one_set" "$all_set" "$gen_set"

# --- 6: the app idle ------------------------------------------------------------------------
if part idle; then
  if [ -x "$bin/velk" ] && [ -x "$bin/bench_bare_qt" ] && command -v Xvfb >/dev/null; then
    note "bench: the app idle beside a bare Qt app, pinned to core $(( cores - 1 ))"
    python3 "$here/bench/idle/idle_bench.py" --app "$bin/velk" ${BEFORE_APP:+--before "$BEFORE_APP"} \
      --bare "$bin/bench_bare_qt" --service "$bin/velk-service" --config "$here/config/velk.ini" \
      --walker "$here/tools/walk_first_start.py" --core $(( cores - 1 )) --seconds "${IDLE_SECONDS:-30}"
  else
    note "bench: the app, bench_bare_qt or Xvfb is missing; no idle figures"
  fi
fi

# --- 7: the browser app ---------------------------------------------------------------------
if part web; then
  page=${WEB_PAGE:-$here/build-web/app}
  if [ -f "$page/index.html" ] && command -v chromium >/dev/null; then
    note "bench: the browser app beside the Qt app, service on core $(( cores - 3 )), chromium" \
         "and the Qt app on $(( cores - 2 )),$(( cores - 1 ))"
    python3 "$here/bench/web/web_bench.py" --page "$page" --app "$bin/velk" \
      --service "$bin/velk-service" --config "$here/config/velk.ini" \
      --walker "$here/tools/walk_first_start.py" --service-core $(( cores - 3 )) \
      --cores "$(( cores - 2 )),$(( cores - 1 ))" --seconds "${IDLE_SECONDS:-30}"
  else
    note "bench: no browser app at $page (./velk build web) or no chromium; no browser figures"
  fi
fi
