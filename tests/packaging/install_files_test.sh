#!/bin/sh
# What the system install puts beside the programs: the desktop entry, the
# icons, and the tracker's unit with its settings file, whose command line
# must start the real tracker.
#   install_files_test.sh SOURCE_ROOT CONFIGURED_FOLDER TRACKER
set -u
source_root=${1:?usage: install_files_test.sh SOURCE_ROOT CONFIGURED_FOLDER TRACKER}
configured=${2:?}
tracker=${3:?}
work=$(mktemp -d)
tracker_pid=
cleanup() {
  if [ -n "$tracker_pid" ]; then kill -TERM "$tracker_pid" 2>/dev/null; wait "$tracker_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL [$part]: $*" >&2
  failures=$((failures + 1))
}

part="desktop entry"
if command -v desktop-file-validate >/dev/null 2>&1; then
  # Hints and warnings count too: menus of some desktops drop entries over less.
  out=$(desktop-file-validate "$source_root/packaging/dorva.desktop" 2>&1) || fail "invalid"
  [ -z "$out" ] || fail "$out"
else
  echo "skipped: desktop-file-validate is not installed (scripts/setup installs it)"
fi

part="icons"
# The pictures at their sizes, with an alpha channel (the corners are clear).
python3 - "$configured/icons" <<'PY' || fail "see above"
import struct, sys
folder = sys.argv[1]
bad = 0
for size in (16, 24, 32, 48, 64, 128, 256):
    with open(f"{folder}/dorva-{size}.png", "rb") as f:
        head = f.read(33)
    width, height = struct.unpack(">II", head[16:24])
    colour_type = head[25]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (size, size) or colour_type != 6:
        print(f"dorva-{size}.png: {width}x{height}, colour type {colour_type}", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
PY

# The unit as installed, but starting the tracker of this build.
unit=$work/dorva-tracker.service
installed_tracker=$(sed -n 's/^ExecStart=\([^ ]*\) .*/\1/p' "$configured/dorva-tracker.service")
sed "s|^ExecStart=$installed_tracker |ExecStart=$tracker |" "$configured/dorva-tracker.service" >"$unit"

part="systemd unit"
if command -v systemd-analyze >/dev/null 2>&1; then
  # systemd ignores an unknown or malformed setting with a note and still
  # succeeds; every note is a fault here.
  out=$(systemd-analyze verify "$unit" 2>&1) || fail "verify failed"
  [ -z "$out" ] || fail "$out"
else
  echo "skipped: systemd-analyze is not installed"
fi

part="the unit's command line with the settings file"
# The settings file as systemd reads it, then what a test needs changed: a
# free port, a database of its own, and options that must split into words.
settings=$work/settings
{
  cat "$configured/dorva-tracker.default"
  echo "TRACKER_LISTEN=127.0.0.1:0"
  echo "TRACKER_DB=$work/state/tracker.db"
  echo 'TRACKER_OPTIONS="--newest-version 2.4.3 --min-version 2.4.0 --max-connections 50"'
} >"$settings"
mkdir "$work/state"
command=$(sed -n 's/^ExecStart=//p' "$unit")
# systemd passes ${NAME} as one word and splits $NAME at white space.
command=$(printf '%s\n' "$command" | sed 's/\${\([A-Z_]*\)}/"$\1"/g')
(
  set -a
  . "$settings"
  set +a
  eval "exec $command"
) >"$work/stdout" 2>"$work/stderr" &
tracker_pid=$!
line=
tries=0
while [ "$tries" -lt 100 ]; do
  line=$(head -n 1 "$work/stdout")
  case $line in "listening on "*) break ;; esac
  kill -0 "$tracker_pid" 2>/dev/null || break
  tries=$((tries + 1))
  sleep 0.1
done
case $line in
  "listening on http://127.0.0.1:"*) ;;
  *) fail "no 'listening on' line; stderr: $(cat "$work/stderr")" ;;
esac
[ -f "$work/state/tracker.db" ] || fail "no database at TRACKER_DB"
[ "$(stat -c %a "$work/state/tracker.db" 2>/dev/null)" = 600 ] || fail "database mode $(stat -c %a "$work/state/tracker.db" 2>/dev/null)"

part="the unit's defaults match the settings file's"
(
  set -a
  . "$configured/dorva-tracker.default"
  set +a
  defaults=$(sed -n 's/^Environment=//p' "$configured/dorva-tracker.service")
  for assignment in $defaults; do
    name=${assignment%%=*}
    eval "value=\${$name-}"
    if [ "${assignment#*=}" != "$value" ]; then
      echo "FAIL [$part]: $name is '${assignment#*=}' in the unit, '$value' in the settings file" >&2
      exit 1
    fi
  done
) || failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install files: all checks pass"
