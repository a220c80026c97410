#!/bin/sh
# The dorva launcher against a fake installed program folder: each case
# starts from a fresh home, sets the scene, runs the launcher and checks the
# user's program folder and what the started program saw.
#   launcher_test.sh LAUNCHER
set -u
launcher=${1:?usage: launcher_test.sh LAUNCHER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case]: $*" >&2
  failures=$((failures + 1))
}

# A program that records where it ran and with what, and carries the version
# stamp the launcher compares ("000200040003" is 2.4.3).
fake_program() { # PATH VERSION12 WORD
  {
    echo '#!/bin/sh'
    echo "# ZELVAR-FILE-VERSION:$2:DORVALKY_ONLINE"
    echo "echo \"$3 \$(pwd) \$*\" >\"\$HOME/started\""
  } >"$1"
  chmod 0755 "$1"
}

install_folder() { # VERSION12
  rm -rf "$work/installed"
  mkdir -p "$work/installed/sounds"
  fake_program "$work/installed/dorva" "$1" installed-$1
  printf 'updater\n' >"$work/installed/updater"
  chmod 0755 "$work/installed/updater"
  printf 'RIFF' >"$work/installed/sounds/na_tahu.wav"
}

fresh_home() {
  rm -rf "$work/home" "$work/installed"
  mkdir -p "$work/home"
  user=$work/home/.local/share/dorva
}

launch() { # ARGS...
  rm -f "$work/home/started"
  env -u XDG_DATA_HOME HOME="$work/home" DORVA_INSTALLED_FOLDER="$work/installed" ${xdg:+XDG_DATA_HOME=$xdg} \
    sh "$launcher" "$@" >"$work/out" 2>&1
  status=$?
}

expect_started() { # WORD FOLDER ARGS
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/out")"
  if [ "$(cat "$work/home/started" 2>/dev/null)" != "$1 $2 $3" ]; then
    fail "started '$(cat "$work/home/started" 2>/dev/null)', expected '$1 $2 $3'"
  fi
}

expect_file() { # PATH CONTENT
  if [ "$(cat "$1" 2>/dev/null)" != "$2" ]; then fail "$1 holds '$(cat "$1" 2>/dev/null)', expected '$2'"; fi
}

expect_gone() { # PATH...
  for path in "$@"; do
    if [ -e "$path" ]; then fail "$path is still there"; fi
  done
}

xdg=

case="first start makes the user's program folder and runs the program there with the arguments"
fresh_home
install_folder 000200040003
launch /n "two words"
expect_started installed-000200040003 "$user" "/n two words"
[ -x "$user/updater" ] || fail "the updater was not copied as a program"
expect_file "$user/sounds/na_tahu.wav" RIFF

case="a later start keeps the user's settings and history"
printf 'settings' >"$user/dorva.ddb"
mkdir -p "$user/historie/zpravy" && printf 'hi' >"$user/historie/zpravy/Petr.txt"
launch
expect_started installed-000200040003 "$user" ""
expect_file "$user/dorva.ddb" settings
expect_file "$user/historie/zpravy/Petr.txt" hi

case="a client that updated itself is not taken back to the installed version"
fake_program "$user/dorva" 000200050000 updated
printf 'pending' >"$user/updater.new"
launch
expect_started updated "$user" ""
expect_file "$user/updater.new" pending

case="a newer installed version replaces the programs and drops an older update left waiting"
install_folder 000200060000
printf 'old package' >"$user/update.tmp"
printf 'LENGTH' >"$user/update.dat"
launch
expect_started installed-000200060000 "$user" ""
expect_gone "$user/updater.new" "$user/update.tmp" "$user/update.dat"
expect_file "$user/dorva.ddb" settings

case="a user's program without a readable stamp (cut short, garbage) is replaced"
printf '\177ELF garbage' >"$user/dorva"
launch
expect_started installed-000200060000 "$user" ""

case="XDG_DATA_HOME names the folder's parent when absolute, and is ignored when relative"
fresh_home
install_folder 000200040003
xdg=$work/home/data
launch
expect_started installed-000200040003 "$work/home/data/dorva" ""
xdg=relative/data
launch
expect_started installed-000200040003 "$user" ""
xdg=

case="no installed program: a message naming it, nothing started"
fresh_home
launch
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "$work/installed/dorva is missing" "$work/out" || fail "message: $(cat "$work/out")"
expect_gone "$work/home/started" "$user"

case="no HOME: a message, nothing started"
fresh_home
install_folder 000200040003
env -u HOME -u XDG_DATA_HOME DORVA_INSTALLED_FOLDER="$work/installed" sh "$launcher" >"$work/out" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "HOME is not set" "$work/out" || fail "message: $(cat "$work/out")"

case="a parent that is not a folder: a message naming the program folder, nothing started"
fresh_home
install_folder 000200040003
printf 'file' >"$work/home/blocked"
xdg=$work/home/blocked
launch
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "cannot make the program folder $work/home/blocked/dorva" "$work/out" || fail "message: $(cat "$work/out")"
expect_gone "$work/home/started"
xdg=

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "launcher: all cases pass"
