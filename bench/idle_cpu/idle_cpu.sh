#!/usr/bin/env bash
# CPU time of an idle client beside a bare Qt main window of the same size,
# both offscreen, over the same 30 s: the client has entered a local tracker
# and shows the lobby with both lists filled (five registered players and
# three open games, as populate_lobby.py leaves them), with nothing to do but
# its polls. Goal: less than 0.1 s of CPU per 30 s beyond the bare window.
#   bench/idle_cpu/idle_cpu.sh [seconds]      (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
seconds=${1:-30}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# User + system CPU seconds of a process so far.
cpu_seconds() {
  local fields
  read -ra fields <"/proc/$1/stat"
  # Fields 14 and 15 (utime, stime) in clock ticks; the name (field 2) has no spaces here.
  awk -v u="${fields[13]}" -v s="${fields[14]}" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", (u + s) / hz }'
}

: >"$work/address"
# Without computer players, whose game would be one more in the lists.
"$build/bin/tracker" --listen 127.0.0.1:0 --db "$work/tracker.db" --bots 0 >"$work/address" 2>/dev/null &
pids+=($!)
line=
for _ in $(seq 100); do
  IFS= read -r line <"$work/address" || true
  [[ $line == "listening on "* ]] && break
  sleep 0.1
done
[[ $line == "listening on "* ]] || { echo "idle_cpu: the tracker did not start" >&2; exit 1; }
server="${line#listening on }/tracker.php"
# Other people present and games open, so the players list and the games
# list both show rows (they stay present for 90 s without polling).
python3 "$root/docs/screens/populate_lobby.py" "$server"

mkdir "$work/client"
cp "$build/bin/dorva" "$work/client/dorva"
(cd "$work/client" && DORVA_SERVER_URL="$server" exec ./dorva) &
client=$!
pids+=($client)
"$build/bench/idle_bare_window" &
bare=$!
pids+=($bare)

entered=no
for _ in $(seq 150); do
  if grep -aqi GuestData "$work/client/dorva.ddb" 2>/dev/null; then entered=yes; break; fi
  sleep 0.1
done
sleep 3  # the bars have slid in and the first lists have come

client0=$(cpu_seconds "$client")
bare0=$(cpu_seconds "$bare")
sleep "$seconds"
client1=$(cpu_seconds "$client")
bare1=$(cpu_seconds "$bare")

minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
client_cpu=$(minus "$client1" "$client0")
bare_cpu=$(minus "$bare1" "$bare0")
echo "idle over ${seconds} s (client entered: $entered)"
echo "  dorva:        ${client_cpu} s CPU"
echo "  bare window:  ${bare_cpu} s CPU"
echo "  difference:   $(minus "$client_cpu" "$bare_cpu") s (goal: below 0.1 s per 30 s)"
