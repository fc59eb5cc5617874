#!/usr/bin/env bash
# The canvas as a screen reader sees it: the real program on its own X
# server and session bus with the accessibility bus, read and driven over
# AT-SPI by screen_reader.py (the system Python, where Debian puts pyatspi). Everything started here ends with the script.
set -uo pipefail
program="$1" here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xdotool dbus-run-session /usr/bin/python3 /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "FAIL $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "FAIL python3-pyatspi is missing"; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, whichever number is free.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# A few thousand lines, so that offsets cross the blocks the bridge sums.
/usr/bin/python3 - "$work/doc.bas" <<'PY'
import sys
lines = ["' accessible text", "Print \"caf\xe9\"", "x = 1"]
lines += ["y = %d" % i for i in range(3000)]
open(sys.argv[1], "wb").write("\n".join(lines).encode("cp1252"))
PY

export TIDYBAS="$program" DOC="$work/doc.bas" XDG_CONFIG_HOME="$work" XDG_STATE_HOME="$work" \
  XDG_DATA_HOME="$work" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
timeout 120 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
  "$TIDYBAS" "$DOC" & editor=$!
  timeout 90 /usr/bin/python3 "$0/screen_reader.py"; rc=$?
  kill $editor $bus 2>/dev/null
  wait 2>/dev/null
  exit $rc' "$here"
