# Shared by the tracker's load scripts: tools, and the tracker on a free port.

need_tools() {  # command names; apt-get installs the missing ones
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || [[ -x /usr/sbin/$tool ]] || missing+=("$tool")
  done
  ((${#missing[@]})) || return 0
  local sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

tracker_pid=
start_tracker() {  # FOLDER [OPTION...]: database and log go to FOLDER; sets tracker_url, tracker_pid
  local folder=$1
  shift
  mkfifo "$folder/tracker.out"
  # Without computer players or a guest rate: the load is only what the
  # benchmark sends, however many guests it enters from this one address.
  "$tracker" --listen 127.0.0.1:0 --db "$folder/tracker.db" --bots 0 --guest-rate 0 "$@" >"$folder/tracker.out" 2>"$folder/tracker.log" &
  tracker_pid=$!
  local line
  read -r -t 10 line <"$folder/tracker.out"
  tracker_url=${line#listening on }
}

# The options that lift the per-address connection cap, for load that comes
# from one address (empty for a tracker that has no such cap).
uncapped_options() {
  "$tracker" --help | grep -q -- --max-connections-per-address &&
    echo "--max-connections-per-address 1000000" || true
}

stop_tracker() {
  [[ -n $tracker_pid ]] && kill -TERM "$tracker_pid" 2>/dev/null && wait "$tracker_pid" 2>/dev/null
  tracker_pid=
}

wait_for_url() {
  for _ in $(seq 100); do curl -sf "$1" >/dev/null && return 0; sleep 0.05; done
  echo "no answer from $1" >&2
  return 1
}
