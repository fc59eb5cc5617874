#!/usr/bin/env bash
# The installer under Wine: a silent install, the installed program started
# with a file through its "Open with" command, the registry entries, then a
# silent uninstall that leaves the registry and the user's folders as they were.
# Usage: installer.sh SETUP.EXE VERSION   (DISPLAY, WINEPREFIX, PATH to wine64 set,
# a wineserver running)
set -euo pipefail
setup="$(realpath "$1")"
version="$2"
fail() {
  echo "FAIL $*" >&2
  exit 1
}
ok() { echo "ok   $*"; }
win() { timeout 60 wine64 "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# A registry value's data (the key's default value without a name), empty when there is none.
value() {
  if [ -n "${2:-}" ]; then
    win reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
  else
    # reg shows a default value that is not there as "(value not set)".
    win reg query "$1" /ve | sed -n "s/^ *(Default) *REG_[A-Z_]* *//p" | grep -vx '(value not set)'
  fi
}
unix_path() { sed -e 's|^[Cc]:|'"$WINEPREFIX"'/drive_c|' -e 's|\\|/|g' <<<"$1"; }
# The parts of the user's registry and folders that an install may touch.
snapshot() {
  local reg
  reg="$(mktemp --suffix=.reg)"
  win reg export 'HKCU\Software' "Z:${reg//\//\\}" /y >/dev/null
  # The export is UTF-16. Keys without values are left out: a new Wine prefix
  # lacks parents that Windows always has (Software\Classes\Applications...),
  # which the install makes and the uninstall rightly keeps.
  iconv -f UTF-16 -t UTF-8 "$reg" | tr -d '\r' | awk -v RS= '/\n/' ORS='\n\n'
  rm -f "$reg"
  (cd "$profile" && find . -path ./Temp -prune -o -print | sort)
}

profile="$(unix_path "$(win cmd /c echo %USERPROFILE%)")"
instdir="$(unix_path "$(win cmd /c echo %LOCALAPPDATA%)")/Programs/tidybas"
before="$(snapshot)"

win "$setup" /S
for f in tidybas.exe README.txt LICENSE.txt uninstall.exe; do
  [ -s "$instdir/$f" ] || fail "the install has no $f in $instdir"
done
ok "/S installs into %LOCALAPPDATA%\\Programs\\tidybas"
shortcut="$(find "$profile" -name TidyBas.lnk -path '*Start Menu/Programs/*')"
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
ok "a Start-menu shortcut"

uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\tidybas'
[ "$(value "$uninstall" DisplayName)" = TidyBas ] || fail "Apps & features: no DisplayName"
[ "$(value "$uninstall" DisplayVersion)" = "$version" ] || fail "Apps & features: no version"
icon="$(value "$uninstall" DisplayIcon)"
[ -s "$(unix_path "${icon%,0}")" ] || fail "Apps & features: icon [$icon]"
ok "an \"Apps & features\" entry with the version $version and the icon"
classes='HKCU\Software\Classes'
for ext in .bas .bi .bm .kbs .sdlbas .bbc .yab .brandy; do
  win reg query "$classes\\$ext\\OpenWithProgids" /v TidyBas.Source | grep -q TidyBas.Source ||
    fail "$ext has no \"Open with\" TidyBas"
  # The program an extension opens with stays the user's choice.
  [ -z "$(value "$classes\\$ext")" ] || fail "$ext was taken over"
done
ok "\"Open with\" TidyBas for every BASIC extension, none taken over"

# The registered command opens a file in the installed program.
command="$(value "$classes\\TidyBas.Source\\shell\\open\\command")"
folder="$(mktemp -d)"
printf 'print 1\r\n' >"$folder/prog.bas"
file="Z:${folder//\//\\}\\prog.bas"
program="$(unix_path "$(sed 's/^"\([^"]*\)".*/\1/' <<<"$command")")"
[ "$command" = "\"$(sed 's|.*/drive_c|C:|; s|/|\\|g' <<<"$program")\" \"%1\"" ] ||
  fail "the open command: [$command]"
wine64 "$program" "$file" </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^prog\.bas - Form1$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^prog\.bas - Form1$' >/dev/null || fail "no window for the file"
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the installed program did not close"; }
wait "$pid" || fail "the installed program exited with $?"
rm -rf "$folder"
ok "the installed program opens a file through the \"Open with\" command"

# The uninstaller copies itself away and returns at once: wait for its work.
win "$instdir/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$instdir" ] || break; sleep 0.1; done
sleep 0.5
after="$(snapshot)"
[ ! -e "$instdir" ] || fail "the install folder is still there"
diff <(echo "$before") <(echo "$after") >&2 || fail "the uninstall left these differences"
ok "/S uninstalls, leaving the registry and the user's folders as before the install"
