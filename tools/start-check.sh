#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a magcalc executable offscreen and checks that it comes up and keeps running:
# a program that fails to start exits (or crashes) within the first seconds.
#   tools/start-check.sh path/to/magcalc
set -euo pipefail
exe=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
QT_QPA_PLATFORM=offscreen "$exe" >"$log" 2>&1 &
pid=$!
sleep 4
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" && rc=0 || rc=$?
  echo "start-check: $exe ended early (exit $rc)" >&2
  cat "$log" >&2
  exit 1
fi
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
echo "start-check: $exe started"
