#!/usr/bin/env bash
# 10,000 guests present (PLAYERS): what a new arrival costs, and the
# tracker's memory before, during and after their presence.
#  - a new player's entry ("PRICHOD", which carries the whole players list)
#    ARRIVALS times without and with "Accept-Encoding: gzip, deflate" (as the
#    desktop client sends it): bytes downloaded, the client's time, and the
#    server's time from the request log (first byte to reply written);
#  - VmRSS of a fresh tracker, with everyone present, and a few seconds
#    after everyone left ("ODCHOD"; WAIT_EXPIRY=1 waits for presence to
#    expire instead, 90 s and more).
#
#   bench/tracker_load/guests.sh     (PLAYERS=10000 ARRIVALS=50 DORVA_BUILD_DIR=build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
players=${PLAYERS:-10000}
arrivals=${ARRIVALS:-50}
tracker=$build/bin/tracker
. "$here/common.sh"
[[ -x $tracker ]] || { echo "no $tracker: build first (scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  stop_tracker
  rm -rf "$work"
}
trap cleanup EXIT

rss() { awk '/^VmRSS/ {print $2}' "/proc/$tracker_pid/status"; }
# The server's times (ms) of the request log's /tracker.php lines after line
# $1, once the log has been written out (it is flushed every second).
server_times() {
  sleep 1.5
  tail -n +"$(($1 + 1))" "$work/tracker.log" | awk '$3 == "/tracker.php" { sub(/ms$/, "", $5); print $5 }' |
    sort -n | awk '{ t[NR] = $1 } END {
      i = int(NR * 0.99); if (i < 1) i = 1
      if (NR) printf "server p50=%.1f p99=%.1f ms", t[int((NR + 1) / 2)], t[i] }'
}
log_lines() { wc -l <"$work/tracker.log"; }

start_tracker "$work"
echo "tracker: $tracker_url ($tracker)"
python3 "$here/guests.py" "$tracker_url" 1 "$work/first.txt" >/dev/null
sleep 1
before=$(rss)
# On a slow machine the first guests' presence may run out (90 s) before
# the last has entered; guests.py then complains about the poll it checks,
# which does not matter here: the line says how many are present.
python3 "$here/guests.py" "$tracker_url" "$players" "$work/sessions.txt" 8 2>&1 | sed 's/; a poll.*//' | cut -c1-100 || true

for encoding in plain gzip; do
  mark=$(log_lines)
  client=$(python3 "$here/probe.py" entries "$tracker_url" "$arrivals" 127.0.0.3 "$encoding")
  echo "arrival ($encoding): $client; $(server_times "$mark")"
done
during=$(rss)

if [[ -n ${WAIT_EXPIRY:-} ]]; then
  sleep 100
else
  python3 "$here/probe.py" leave "$tracker_url" "$work/sessions.txt"
  sleep 4
fi
after=$(rss)
echo "VmRSS: fresh $before KiB; $players present $during KiB; after they left $after KiB"
