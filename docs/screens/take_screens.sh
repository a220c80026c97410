#!/usr/bin/env bash
# Screenshots of the main window on a virtual X display, against a local
# tracker: a guest after entry (status bar, lobby panel and sign-in bar slid
# in), the lobby with registered players and open games present
# (populate_lobby.py fills it), and a client started while the server is
# down (the error bar with the reconnection message). Needs Xvfb, xdotool and ImageMagick's import.
#   docs/screens/take_screens.sh     (after scripts/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${DORVA_BUILD_DIR:-$root/build}
out=$root/docs/screens
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

start_tracker() {
  : >"$work/address"
  "$build/bin/tracker" --listen "127.0.0.1:${1:-0}" --db "$work/tracker.db" >"$work/address" 2>>"$work/tracker.log" &
  tracker=$!
  pids+=($tracker)
  for _ in $(seq 100); do
    IFS= read -r line <"$work/address" || true
    [[ $line == "listening on "* ]] && return 0
    sleep 0.1
  done
  echo "take_screens: the tracker did not start" >&2
  exit 1
}

# Starts a client in its own program folder; sets $client to its process
# and $window to its window.
start_client() {
  local folder=$work/$1
  mkdir -p "$folder"
  cp "$build/bin/dorva" "$folder/dorva"
  (cd "$folder" && DORVA_SERVER_URL=$server exec ./dorva) &
  client=$!
  pids+=($client)
  window=$(timeout 15 xdotool search --sync --onlyvisible --name "Dorvalky Redure" | head -n 1)
}

start_tracker
server="${line#listening on }/tracker.php"
port=${server##*:}
port=${port%%/*}

start_client guest
for _ in $(seq 100); do grep -aqi GuestData "$work/guest/dorva.ddb" 2>/dev/null && break; sleep 0.1; done
sleep 2.5  # the slide-ins take up to 1.4 s
import -window "$window" "$out/main-window-guest.png"

kill -TERM "$client"
wait "$client" 2>/dev/null || true

python3 "$root/docs/screens/populate_lobby.py" "$server"
start_client lobby
sleep 4  # entry, the lists, the slide-ins
import -window "$window" "$out/lobby.png"

kill -TERM "$client" "$tracker"
wait "$client" "$tracker" 2>/dev/null || true
start_client offline
sleep 3  # two refused attempts, then the error bar slides in
import -window "$window" "$out/main-window-error.png"
echo "take_screens: wrote main-window-guest.png, lobby.png and main-window-error.png in $out"
