#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install-deps.sh while another program holds one of apt's locks: it waits for the lock
# and then runs apt-get, or gives up after its limit with a message that names the holder. apt
# is the real one, on a private configuration (APT_CONFIG: its own lists, download folder and
# dpkg status in a temporary folder, no sources), so that the machine's own apt is never
# locked; the lock is held by a second process as apt's own are (an fcntl lock). Only
# dpkg-query (every package missing) and apt-get install (recorded, not run) are stand-ins.
# Needs root, as apt-get update does.
set -euo pipefail
script=${1:?tools/install-deps.sh}
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: apt-get update needs root"
  exit 77
fi
work=$(mktemp -d)
holder_pid=''
cleanup() {
  [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work"/{lists/partial,archives/partial,dpkg,sources.list.d,apt.conf.d,log,bin}
touch "$work/dpkg/status" "$work/sources.list"
cat >"$work/apt.conf" <<CONF
Dir::State "$work/state/";
Dir::State::lists "$work/lists/";
Dir::State::status "$work/dpkg/status";
Dir::Cache "$work/cache/";
Dir::Cache::archives "$work/archives/";
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/sources.list.d";
Dir::Etc::parts "$work/apt.conf.d";
Dir::Log "$work/log";
APT::Sandbox::User "root";
CONF
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
# apt-get as it is for update; install only recorded. Each call notes whether the holder had
# let go of its lock by then.
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
state=held; [ -e "$work/released" ] && state=released
for a in "\$@"; do
  case "\$a" in update|install) echo "\$a \$state" >>"$work/calls"; [ "\$a" = install ] && exit 0 ;; esac
done
exec /usr/bin/apt-get "\$@"
STUB
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"

lock_file() {
  case "$1" in
    lists) echo "$work/lists/lock" ;;
    archives) echo "$work/archives/lock" ;;
    dpkg) echo "$work/dpkg/lock-frontend" ;;
  esac
}

# Holds FILE for SECONDS, then notes the release before letting go.
hold() {
  rm -f "$work/released" "$work/holding"
  python3 - "$1" "$2" "$work/holding" "$work/released" <<'PY' &
import fcntl, sys, time
lock = open(sys.argv[1], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[3], "w").close()
time.sleep(float(sys.argv[2]))
open(sys.argv[4], "w").close()
PY
  holder_pid=$!
  local i
  for i in $(seq 100); do [ -e "$work/holding" ] && return; sleep 0.1; done
  fail "the second process did not take $1"
}

# lock held (or none) | held for s | MAGCALC_APT_WAIT | exit status | calls to apt-get |
# standard error (a pattern, or ^$ for nothing)
cases=(
  "none|0|60|0|update released,install released|^$"
  "lists|3|60|0|update released,install released|waiting for another package manager: LOCK \(process PID, python3\) holds apt's lock \(at most 60 s\)"
  "archives|3|60|0|update released,install released|waiting for another package manager: LOCK \(process PID, python3\)"
  "dpkg|3|60|0|update released,install released|waiting for another package manager: LOCK \(process PID, python3\)"
  "lists|60|2|1||apt is still busy after 2 s: LOCK \(process PID, python3\) holds its lock; run this again"
)
for c in "${cases[@]}"; do
  IFS='|' read -r lock seconds wait status calls message <<<"$c"
  rm -f "$work/calls"
  touch "$work/released"
  holder_pid=''
  file=''
  if [ "$lock" != none ]; then
    file=$(lock_file "$lock")
    hold "$file" "$seconds"
  fi
  rc=0
  PATH="$work/bin:$PATH" APT_CONFIG="$work/apt.conf" MAGCALC_APT_WAIT=$wait \
    timeout 120 bash "$script" >"$work/out" 2>"$work/err" || rc=$?
  got=$(paste -sd, "$work/calls" 2>/dev/null || true)
  [ "$rc" = "$status" ] || fail "$lock held ${seconds} s, wait $wait: exit $rc, expected $status ($(head -c 400 "$work/err"))"
  [ "$got" = "$calls" ] || fail "$lock held ${seconds} s, wait $wait: apt-get calls '$got', expected '$calls'"
  pattern=${message//LOCK/$file}
  pattern=${pattern//PID/$holder_pid}
  if [ "$message" = "^$" ]; then
    [ ! -s "$work/err" ] || fail "$lock: standard error $(head -c 400 "$work/err")"
  else
    grep -Eq -- "install-deps: $pattern" "$work/err" \
      || fail "$lock held ${seconds} s, wait $wait: standard error $(head -c 400 "$work/err")"
    [ "$(grep -c 'waiting for another package manager' "$work/err")" -le 1 ] \
      || fail "$lock: the wait is told more than once"
  fi
  if [ -n "$holder_pid" ]; then
    kill "$holder_pid" 2>/dev/null || true
    wait "$holder_pid" 2>/dev/null || true
  fi
done
[ "$failures" = 0 ] || exit 1
echo "install-deps waits for apt's locks"
