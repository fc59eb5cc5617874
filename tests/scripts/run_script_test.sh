#!/usr/bin/env bash
# ./run starts the editor in the caller's folder, with FILE as given, so that
# a relative FILE is the caller's file and a save lands beside it. The run
# script under test is the real one, in a copy of the checkout whose package
# step, build and editor are stand-ins that only say where they ran.
set -uo pipefail
run="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
checkout="$work/checkout" caller="$work/caller folder"
mkdir -p "$checkout/scripts" "$checkout/build/release" "$work/bin" "$caller"
cp "$run" "$checkout/run"
printf 'ensure_packages() { :; }\nBUILD_PACKAGES=()\n' >"$checkout/scripts/deps.sh"
printf '#!/bin/sh\necho "$PWD" >>"%s/cmake.log"\n' "$work" >"$work/bin/cmake"
printf '#!/bin/sh\n{ echo "$PWD"; for a; do echo "$a"; done; } >"%s/editor.log"\n' "$work" \
  >"$checkout/build/release/tidybas"
chmod +x "$work/bin/cmake" "$checkout/build/release/tidybas"

failures=0
(cd "$caller" && PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen "$checkout/run" prog.bas) ||
  { echo "FAIL run exited with $?"; failures=$((failures + 1)); }
expected="$(printf '%s\n%s' "$caller" prog.bas)"
[ "$(cat "$work/editor.log" 2>/dev/null)" = "$expected" ] ||
  { echo "FAIL the editor ran as [$(cat "$work/editor.log" 2>/dev/null)], not [$expected]"; failures=$((failures + 1)); }
[ "$(sort -u "$work/cmake.log")" = "$checkout" ] ||
  { echo "FAIL the build ran in [$(sort -u "$work/cmake.log")]"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "run keeps the caller's folder"
[ "$failures" -eq 0 ]
