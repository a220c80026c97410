#!/bin/sh
# The Debian packages scripts/make-debs made: their files, control fields and
# maintainer scripts, and that the paths the installed files name are the
# paths the packages install. Skipped (77) when no packages were made.
#   package_contents_test.sh PACKAGE_FOLDER
set -u
folder=${1:?usage: package_contents_test.sh PACKAGE_FOLDER}
client=$(ls "$folder"/dorva_*.deb 2>/dev/null | tail -n 1)
server=$(ls "$folder"/dorva-tracker_*.deb 2>/dev/null | tail -n 1)
if [ -z "$client" ] || [ -z "$server" ] || ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "skipped: no packages in $folder (scripts/make-debs makes them)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL [$(basename "$package")]: $*" >&2
  failures=$((failures + 1))
}

# MODE PATH lines of the package's files, e.g. "-rwxr-xr-x ./usr/bin/dorva".
listing() { dpkg-deb -c "$package" | awk '{ print $1, $6 }'; }

expect_files() { # "MODE PATH"...
  listing >"$work/listing"
  for entry in "$@"; do
    grep -qxF -- "$entry" "$work/listing" || fail "no '$entry'"
  done
}

expect_depends() { # PACKAGE-NAME...
  depends=$(dpkg-deb -f "$package" Depends)
  for name in "$@"; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -qE "^ *$name( |$)" || fail "Depends lacks $name: $depends"
  done
}

file_of() { dpkg-deb --fsys-tarfile "$package" | tar -xOf - ".$1"; }

version=$(dpkg-deb -f "$client" Version)
stamp=$(printf '%s\n' "$version" | awk -F. '{ printf "%04d%04d%04d", $1, $2, $3 }')

package=$client
[ "$(dpkg-deb -f "$package" Package)" = dorva ] || fail "package name"
expect_files "-rwxr-xr-x ./usr/bin/dorva" "-rwxr-xr-x ./usr/lib/dorva/dorva" "-rwxr-xr-x ./usr/lib/dorva/updater" \
  "-rw-r--r-- ./usr/lib/dorva/sounds/na_tahu.wav" "-rw-r--r-- ./usr/share/applications/dorva.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/dorva.svg" \
  "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/dorva.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/dorva.png"
expect_depends libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6multimedia6 libsodium23
# The launcher copies the folder the package fills, and the programs carry
# the package's version, which the launcher compares.
file_of /usr/bin/dorva | grep -qF 'installed=${DORVA_INSTALLED_FOLDER:-/usr/lib/dorva}' ||
  fail "the launcher does not name /usr/lib/dorva"
for program in dorva updater; do
  file_of /usr/lib/dorva/$program | LC_ALL=C grep -qaF "ZELVAR-FILE-VERSION:$stamp:" ||
    fail "$program does not carry version $version"
  # Stripped: the user's copy and the update download stay small.
  file_of /usr/lib/dorva/$program >"$work/program"
  if LC_ALL=C readelf -S "$work/program" 2>/dev/null | grep -q '\.debug_info'; then fail "$program is not stripped"; fi
done

package=$server
[ "$(dpkg-deb -f "$package" Package)" = dorva-tracker ] || fail "package name"
expect_files "-rwxr-xr-x ./usr/bin/tracker" "-rw-r--r-- ./usr/lib/systemd/system/dorva-tracker.service" \
  "-rw-r--r-- ./etc/default/dorva-tracker"
expect_depends libc6 libsqlite3-0 libsodium23 passwd
dpkg-deb -f "$package" Depends | grep -q qt6 && fail "the server depends on Qt"
dpkg-deb -e "$package" "$work/control"
[ "$(cat "$work/control/conffiles")" = /etc/default/dorva-tracker ] || fail "conffiles: $(cat "$work/control/conffiles")"
for script in postinst prerm postrm; do
  [ -x "$work/control/$script" ] || fail "no executable $script"
  sh -n "$work/control/$script" || fail "$script does not parse"
done
file_of /usr/lib/systemd/system/dorva-tracker.service | grep -qxF 'EnvironmentFile=-/etc/default/dorva-tracker' ||
  fail "the unit does not read /etc/default/dorva-tracker"
file_of /usr/lib/systemd/system/dorva-tracker.service | grep -q '^ExecStart=/usr/bin/tracker ' ||
  fail "the unit does not start /usr/bin/tracker"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "packages: all checks pass"
