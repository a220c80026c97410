#!/usr/bin/env bash
# Runs one UI test script on a virtual display inside its own D-Bus session,
# where the accessibility bus starts on demand.
#   run_ui_test.sh DORVA TRACKER SCRIPT
set -euo pipefail
export DORVA_PROGRAM=$1 TRACKER_PROGRAM=$2
script=$3
here=$(cd "$(dirname "$0")" && pwd)
export PYTHONPATH=$here${PYTHONPATH:+:$PYTHONPATH}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$script"
