#!/usr/bin/env bash
# --help and --version print, exit 0 and never open the window: there is no
# display at all here, so a program that tried would fail or hang.
set -uo pipefail
program="$1" version="$2"
failures=0
run() { timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1; }

out="$(run --version)" || { echo "FAIL --version exited with $?: $out"; failures=$((failures + 1)); }
[ "$out" = "tidybas $version" ] || { echo "FAIL --version printed [$out]"; failures=$((failures + 1)); }
for option in --help -h; do
  out="$(run "$option")" || { echo "FAIL $option exited with $?: $out"; failures=$((failures + 1)); }
  grep -q -- '--version' <<<"$out" && grep -q '^Usage: .*tidybas \[options\] \[FILE\]' <<<"$out" ||
    { echo "FAIL $option printed [$out]"; failures=$((failures + 1)); }
done

# Qt's own window options are taken, as by any Qt program; what is left is
# checked as before. The offscreen platform needs no display.
out="$(run -platform offscreen --version)" ||
  { echo "FAIL -platform offscreen --version exited with $?: $out"; failures=$((failures + 1)); }
[ "$out" = "tidybas $version" ] || { echo "FAIL -platform --version printed [$out]"; failures=$((failures + 1)); }
# -reverse is one of Qt's words, not -r -e -v (--version)...
out="$(run -platform offscreen -reverse one.bas two.bas)" &&
  { echo "FAIL two FILEs after Qt's options were accepted: $out"; failures=$((failures + 1)); }
grep -q 'edits one FILE at a time' <<<"$out" ||
  { echo "FAIL two FILEs after Qt's options printed [$out]"; failures=$((failures + 1)); }
out="$(run -platform offscreen --no-such-option)" &&
  { echo "FAIL an unknown option after -platform was accepted"; failures=$((failures + 1)); }
grep -q "Unknown option 'no-such-option'" <<<"$out" ||
  { echo "FAIL an unknown option after -platform printed [$out]"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
