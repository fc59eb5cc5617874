#!/usr/bin/env bash
# scripts/deps.sh's ways to get missing packages: as root, through sudo, and
# neither, where it must name the command and stop the calling script.
# apt-get, sudo and id are stubs that log what would have run.
set -uo pipefail
deps="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/sudo"
for tool in dpkg-query grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\necho "apt-get $*" >>"$LOG"\n' >"$work/bin/apt-get"
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$work/bin/id"
printf '#!/bin/sh\necho "sudo $1" >>"$LOG"\nexec "$@"\n' >"$work/sudo/sudo"
chmod +x "$work"/bin/* "$work/sudo/sudo"

missing=tidybas-test-no-such-package
failures=0

# check NAME UID PATH EXPECTED_STATUS EXPECTED_LOG EXPECTED_STDERR_LINE PACKAGES...
check() {
  local name="$1" uid="$2" path="$3" want_status="$4" want_log="$5" want_err="$6"
  shift 6
  : >"$work/log"
  local out status
  out="$(env -i PATH="$path" LOG="$work/log" FAKE_UID="$uid" "$BASH" -c \
    'set -euo pipefail; . "$0"; ensure_packages "$@"; echo "went on"' "$deps" "$@" 2>"$work/err")"
  status=$?
  local log
  log="$(cat "$work/log")"
  if [ "$status" -ne "$want_status" ] || [ "$log" != "$want_log" ] ||
    { [ -n "$want_err" ] && ! grep -qxF -- "$want_err" "$work/err"; } ||
    { [ "$want_status" -eq 0 ] && [ "$out" = "${out%went on}" ]; } ||
    { [ "$want_status" -ne 0 ] && [ "$out" != "${out%went on}" ]; }; then
    echo "FAIL $name: status $status, stdout [$out], log [$log], stderr [$(cat "$work/err")]"
    failures=$((failures + 1))
  fi
}

install_log="apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing"
sudo_log="sudo apt-get
apt-get update -qq
sudo apt-get
apt-get install -y -qq --no-install-recommends $missing"

check "nothing missing" 1000 "$work/bin" 0 "" "" dpkg
check "root installs" 0 "$work/bin" 0 "$install_log" "" dpkg "$missing"
check "sudo installs" 1000 "$work/bin:$work/sudo" 0 "$sudo_log" "" dpkg "$missing"
check "no root, no sudo" 1000 "$work/bin" 1 "" \
  "  apt-get install --no-install-recommends $missing" dpkg "$missing"
[ "$failures" -eq 0 ]
