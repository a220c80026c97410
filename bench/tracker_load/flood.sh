#!/usr/bin/env bash
# Connection flood: FLOOD idle connections (default 10500) from 127.0.0.1,
# each opened again as soon as the tracker closes it, for DURATION seconds
# (default 20). Meanwhile, from other loopback addresses, /health checks
# (127.0.0.2) and new players entering with "PRICHOD" (127.0.0.3), each over
# a new connection. Prints what the flood held, the failed checks, and the
# entries' time p50/p99 (goal: p99 < 200 ms, no failures), then the
# refusal lines the flood left in the tracker's log.
#
#   bench/tracker_load/flood.sh      (FLOOD=10500 DURATION=20 ENTRIES=200 DORVA_BUILD_DIR=build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
flood=${FLOOD:-10500}
duration=${DURATION:-20}
entries=${ENTRIES:-200}
tracker=$build/bin/tracker
. "$here/common.sh"
[[ -x $tracker ]] || { echo "no $tracker: build first (scripts/build)" >&2; exit 1; }
# The flood's connections and the tracker's need descriptors on both sides.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

work=$(mktemp -d)
flood_pid=
cleanup() {
  [[ -n $flood_pid ]] && kill "$flood_pid" 2>/dev/null && wait "$flood_pid" 2>/dev/null
  stop_tracker
  rm -rf "$work"
}
trap cleanup EXIT

start_tracker "$work"
port=${tracker_url##*:}
echo "tracker: $tracker_url ($tracker)"
python3 "$here/flood.py" 127.0.0.1 "$port" "$flood" "$duration" >"$work/flood.txt" &
flood_pid=$!
# The flood first fills what it can.
sleep 3
echo "health checks from 127.0.0.2: $(python3 "$here/probe.py" health "$tracker_url" 20 127.0.0.2)"
echo "entries from 127.0.0.3:       $(python3 "$here/probe.py" entries "$tracker_url" "$entries" 127.0.0.3)"
wait "$flood_pid" || true
flood_pid=
cat "$work/flood.txt"
stop_tracker
echo "refusal lines in the tracker's log: $(grep -c '^refused' "$work/tracker.log" || true)"
grep '^refused' "$work/tracker.log" | head -5
