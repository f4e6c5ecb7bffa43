#!/usr/bin/env bash
# Installs the desk into a temporary prefix and starts the installed program as its menu entry
# does, on an empty data folder; then builds the Debian package and installs and removes it in
# a private dpkg root.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/postdesk bin/postdesk-init bin/postdesk-copy bin/postdesk-events libexec/postdesk/make-sample-store share/applications/postdesk.desktop \
         share/icons/hicolor/scalable/apps/postdesk.svg share/icons/hicolor/48x48/apps/postdesk.png \
         share/man/man1/postdesk.1.gz share/man/man1/postdesk-init.1.gz \
         share/man/man1/postdesk-copy.1.gz share/man/man1/postdesk-events.1.gz share/doc/postdesk/copyright; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
# Every program in PATH has its manual page; the sample-store tool stays out of PATH.
for program in "$prefix"/bin/*; do
  [ -e "$prefix/share/man/man1/$(basename "$program").1.gz" ] || fail "no manual page for $(basename "$program")"
done
[ ! -e "$prefix/bin/make-sample-store" ] || fail "make-sample-store in PATH"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/postdesk" --version)" = "postdesk 1.0.0" ] \
  || fail "postdesk --version"
grep -qx 'Exec=postdesk --user-data-folder' "$prefix/share/applications/postdesk.desktop" || fail "menu entry"

# Started from the menu on a first start: the data folder is made with empty tables.
start() { POSTDESK_EXIT_AFTER_FIRST_PAINT=1 timeout 30 "$prefix/bin/postdesk" "$@" >/dev/null 2>&1; }
export XDG_DATA_HOME=$work/data
(cd "$work" && start --user-data-folder) || fail "first start from the menu"
data=$XDG_DATA_HOME/postdesk
[ -f "$data/PISMA.DB" ] && [ -f "$data/VRECE.DB" ] || fail "no tables in $data"
# A later start keeps what is stored there.
sqlite3 "$data/PISMA.DB" "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('RR000000001RS', '1-VV')"
(cd "$work" && start --user-data-folder) || fail "second start from the menu"
[ "$(sqlite3 "$data/PISMA.DB" 'SELECT BROJPOSILJKE FROM PISMA')" = RR000000001RS ] || fail "item lost"
# POSTDESK_DIR names another folder; started from a shell the desk uses its working directory.
mkdir "$work/other"
"$prefix/bin/postdesk-init" "$work/other"
(cd / && POSTDESK_DIR=$work/other start) || fail "POSTDESK_DIR"
(cd "$work/other" && start) || fail "start in a folder with tables"
[ ! -e "$work/PISMA.DB" ] || fail "tables made in the working directory"

# The Debian package installs and removes cleanly.
if command -v cpack >/dev/null && command -v dpkg >/dev/null; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null) || fail "cpack"
  deb=$(ls "$work"/package/*.deb)
  dpkg-deb --field "$deb" Depends | grep -q fonts-liberation2 || fail "package dependencies"
  # Debian's own check of the package: no error and no warning. Left as they are, of its notes: the
  # binaries' .comment section and lazy binding (bind-now would slow every start for no gain here).
  command -v lintian >/dev/null || fail "lintian missing (scripts/install-deps installs it)"
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian"; }
  root=$work/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless "$@" >/dev/null 2>&1; }
  dpkg_root -i "$deb" || fail "dpkg -i"
  [ -x "$root/usr/bin/postdesk" ] && [ -f "$root/usr/share/applications/postdesk.desktop" ] || fail "package files"
  dpkg_root -r postdesk || fail "dpkg -r"
  [ -z "$(find "$root/usr" -type f 2>/dev/null)" ] || fail "files left after removal"
fi
echo "install test passed"
