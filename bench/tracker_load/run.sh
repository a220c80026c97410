#!/usr/bin/env bash
# Load test on loopback: wrk polls the tracker with "REFRESH" requests from
# many signed-in sessions (refresh.lua), then fetches a static file of the
# same size as a poll's reply from nginx, and prints throughput and p99
# latency of both side by side. nginx is the yardstick for what the machine
# and wrk manage at all.
#
#   bench/tracker_load/run.sh [DURATION]     (default 15s; CONNECTIONS=1000)
#
# Installs wrk and nginx with apt-get when they are missing (bench only).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
duration=${1:-15s}
connections=${CONNECTIONS:-1000}
threads=${THREADS:-2}
tracker=$build/bin/tracker

missing=()
command -v wrk >/dev/null || missing+=(wrk)
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || missing+=(nginx)
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
[[ -x $tracker ]] || { echo "no $tracker: build first (scripts/build)" >&2; exit 1; }

# 1000 connections on each side of loopback need more than 1024 descriptors.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

work=$(mktemp -d)
tracker_pid=
nginx_pid=
cleanup() {
  [[ -n $tracker_pid ]] && kill -TERM "$tracker_pid" 2>/dev/null && wait "$tracker_pid" 2>/dev/null
  [[ -n $nginx_pid ]] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The tracker, on a free port; its first line names it.
mkfifo "$work/tracker.out"
"$tracker" --listen 127.0.0.1:0 --db "$work/tracker.db" >"$work/tracker.out" 2>"$work/tracker.log" &
tracker_pid=$!
read -r -t 10 line <"$work/tracker.out"
tracker_url=${line#listening on }
echo "tracker: $tracker_url"

# A poll's reply, to size the static file (CO, CHCK, CST, UNM as the client sends them).
poll='/tracker.php?REQUEST=%3CCO%3EREFRESH%3C%2FCO%3E%3CCHCK%3E%20%20%20%3C%2FCHCK%3E%3CCST%3E%3C%2FCST%3E%3CUNM%3E%3C%2FUNM%3E'
reply_size=$(curl -s "$tracker_url$poll" | wc -c)
mkdir -p "$work/www"
head -c "$reply_size" /dev/zero | tr '\0' 'x' >"$work/www/reply.txt"

# nginx serving that file, with an access log as the tracker has one.
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes auto;
worker_rlimit_nofile 65536;
pid $work/nginx.pid;
error_log $work/nginx.error.log;
events { worker_connections 4096; }
http {
  access_log $work/nginx.access.log;
  client_body_temp_path $work; proxy_temp_path $work; fastcgi_temp_path $work;
  uwsgi_temp_path $work; scgi_temp_path $work;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location / { default_type "text/plain; charset=windows-1250"; }
  }
}
CONF
"$nginx_bin" -c "$work/nginx.conf" -p "$work" &
nginx_pid=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port/reply.txt" >/dev/null && break; sleep 0.05; done

run_wrk() {  # wrk's arguments; prints "requests/s p99"
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency "$@")
  local rps p99
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  echo "${rps:-?} ${p99:-?}"
}

echo "wrk: $threads threads, $connections connections, $duration each; reply size $reply_size bytes"
read -r tracker_rps tracker_p99 < <(run_wrk -s "$root/bench/tracker_load/refresh.lua" "$tracker_url/")
read -r nginx_rps nginx_p99 < <(run_wrk "http://127.0.0.1:$nginx_port/reply.txt")
answered=$(grep -c ' 200 ' "$work/tracker.log" || true)
printf '\n%-28s %14s %10s\n' "" "requests/s" "p99"
printf '%-28s %14s %10s\n' "tracker REFRESH" "$tracker_rps" "$tracker_p99"
printf '%-28s %14s %10s\n' "nginx static, same size" "$nginx_rps" "$nginx_p99"
echo "(tracker answered $answered requests with 200)"
