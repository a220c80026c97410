#!/usr/bin/env bash
# Load run on loopback: wrk sends lobby polls ("REFRESH") to the tracker from
# PLAYERS signed-in guest sessions whose lists do not change (refresh.lua;
# the sessions enter first, through guests.py, and every wrk connection
# takes them in turn, since wrk keeps state per thread, not per connection),
# then fetches a static file of the same size as a poll's reply from nginx
# (no access log, as many workers as the tracker has I/O threads), each over
# CONNECTIONS connections for DURATION. Prints throughput and p99 latency
# side by side with their ratios against the goals (throughput at least 0.7
# of nginx's, p99 at most twice nginx's), and checks that the polls wrote
# nothing to the database (file sizes and times, and a short run under
# strace counting the tracker's pwrite64/fsync/fdatasync calls).
#
#   bench/tracker_load/run.sh [DURATION]   (default 10s)
#   PLAYERS=100 CONNECTIONS=1000 THREADS=2 DORVA_BUILD_DIR=build
#
# Installs wrk, nginx and strace with apt-get when they are missing (bench only).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
duration=${1:-10s}
players=${PLAYERS:-100}
connections=${CONNECTIONS:-1000}
threads=${THREADS:-2}
io_threads=2  # the tracker's I/O threads (HttpServerOptions)
tracker=$build/bin/tracker
. "$here/common.sh"
need_tools wrk nginx strace
[[ -x $tracker ]] || { echo "no $tracker: build first (scripts/build)" >&2; exit 1; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

# 1000 connections on each side of loopback need more than 1024 descriptors.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

work=$(mktemp -d)
nginx_pid=
cleanup() {
  stop_tracker
  [[ -n $nginx_pid ]] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# wrk's connections all come from 127.0.0.1.
# shellcheck disable=SC2046
start_tracker "$work" $(uncapped_options)
echo "tracker: $tracker_url (pid $tracker_pid)"
python3 "$here/guests.py" "$tracker_url" "$players" "$work/sessions.txt"
reply_size=$(wc -c <"$work/sessions.txt.reply")

# nginx serving a file of the poll reply's size, without an access log.
mkdir -p "$work/www"
head -c "$reply_size" /dev/zero | tr '\0' 'x' >"$work/www/reply.txt"
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes $io_threads;
worker_rlimit_nofile 65536;
pid $work/nginx.pid;
error_log $work/nginx.error.log;
events { worker_connections 4096; }
http {
  access_log off;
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
wait_for_url "http://127.0.0.1:$nginx_port/reply.txt"

run_wrk() {  # wrk's arguments; prints "requests/s p99 errors"
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency "$@")
  echo "$out" >>"$work/wrk.txt"
  local rps p99 errors
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Socket errors|Non-2xx/ {print}' <<<"$out" | tr '\n' ' ')
  echo "${rps:-?} ${p99:-?} ${errors:-none}"
}
to_ms() {  # wrk's "1.23ms" / "850.00us" / "1.02s" → milliseconds
  awk -v t="$1" 'BEGIN { v = t + 0; if (t ~ /us$/) v /= 1000; else if (t ~ /[0-9]s$/) v *= 1000; print v }'
}
files() { stat -c '%n %s %Y' "$work"/tracker.db* | sed "s|$work/||"; }

echo "wrk: $threads threads, $connections connections, $duration each; $players players present;" \
  "reply $reply_size bytes"
files_before=$(files)
read -r tracker_rps tracker_p99 tracker_errors < <(SESSIONS=$work/sessions.txt \
  run_wrk -s "$here/refresh.lua" "$tracker_url/")
files_after=$(files)
read -r nginx_rps nginx_p99 nginx_errors < <(run_wrk "http://127.0.0.1:$nginx_port/reply.txt")

printf '\n%-26s %12s %10s  %s\n' "" "requests/s" "p99" "errors"
printf '%-26s %12s %10s  %s\n' "tracker REFRESH" "$tracker_rps" "$tracker_p99" "$tracker_errors"
printf '%-26s %12s %10s  %s\n' "nginx, same size, static" "$nginx_rps" "$nginx_p99" "$nginx_errors"
awk -v tr="$tracker_rps" -v nr="$nginx_rps" -v tp="$(to_ms "$tracker_p99")" -v np="$(to_ms "$nginx_p99")" 'BEGIN {
  printf "throughput tracker/nginx %.2f (goal >= 0.7); p99 tracker/nginx %.2f (goal <= 2)\n", tr / nr, tp / np }'

echo
echo "database files (name size mtime) before and after the tracker's run:"
paste -d'|' <(echo "$files_before") <(echo "$files_after") | sed 's/|/   ->   /'
[[ $files_before == "$files_after" ]] && echo "unchanged" || echo "CHANGED"

# The same polls for a few seconds with strace counting the calls that
# write to files (the request log goes out with write(2) on standard error
# about once a second, not once per poll).
strace -f -c -e trace=pwrite64,fsync,fdatasync,write -p "$tracker_pid" -o "$work/strace.txt" &
strace_pid=$!
sleep 1
SESSIONS=$work/sessions.txt wrk -t"$threads" -c100 -d3s -s "$here/refresh.lua" "$tracker_url/" |
  awk '/requests in/ {print "under strace: " $1 " polls"}'
kill -INT "$strace_pid"
wait "$strace_pid" 2>/dev/null || true
echo "system calls of the tracker meanwhile (write = the request log, in pieces of up to 64 KiB):"
sed -n '/calls/,$p' "$work/strace.txt"
