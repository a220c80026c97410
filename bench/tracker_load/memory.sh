#!/usr/bin/env bash
# Memory of the tracker with PLAYERS guests present (default 10000): VmRSS
# of a fresh tracker, then after every guest entered (entries count as
# presence for 90 s, far longer than the reading takes), and the growth per
# present player. The goal is under 4 KB per player.
#
#   bench/tracker_load/memory.sh      (PLAYERS=10000 DORVA_BUILD_DIR=build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
players=${PLAYERS:-10000}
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
start_tracker "$work"
# One entry and poll first, so that the threads, the store and the first
# allocations are in place before the baseline is read.
python3 "$here/guests.py" "$tracker_url" 1 "$work/first.txt" >/dev/null
before=$(rss)
started=$(date +%s.%N)
python3 "$here/guests.py" "$tracker_url" "$players" "$work/sessions.txt" 8 | sed 's/; a poll.*//'
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
after=$(rss)
present=$((players + 1))
echo "entries took ${took} s"
echo "VmRSS before: $before KiB; with $present players present: $after KiB"
awk -v a="$before" -v b="$after" -v n="$players" 'BEGIN {
  printf "per present player: %.0f bytes (goal < 4096)\n", (b - a) * 1024 / n }'

# Where it goes: the allocator's own count of bytes in use, and the RSS once
# the allocator has handed back what it keeps free (gdb, when present).
if command -v gdb >/dev/null && [[ -n ${ANALYSE:-1} ]]; then
  gdb -batch -p "$tracker_pid" -ex 'call (void) malloc_stats()' -ex 'call (int) malloc_trim(0)' \
    >/dev/null 2>&1 || true
  echo "allocator (malloc_stats): $(grep -E '^(Total \(incl. mmap\)|in use bytes)' "$work/tracker.log" |
    tail -2 | tr -s ' ' | tr '\n' ' ')"
  trimmed=$(rss)
  echo "VmRSS after malloc_trim: $trimmed KiB"
  awk -v a="$before" -v b="$trimmed" -v n="$players" 'BEGIN {
    printf "per present player, allocator slack returned: %.0f bytes\n", (b - a) * 1024 / n }'
fi
