#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the major version of the clang that this Debian release ships (14 on Debian 12,
# 19 on Debian 13): the fuzz build needs clang's libFuzzer, and each release has one clang.
# A release not in the table is asked of apt (the version its `clang` package depends on),
# then of what is installed.
set -euo pipefail

version_id=$(. /etc/os-release 2>/dev/null && printf '%s' "${VERSION_ID:-}")
case "$version_id" in
  12) echo 14; exit 0 ;;
  13) echo 19; exit 0 ;;
esac

from_apt=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
if [ -n "$from_apt" ]; then
  echo "$from_apt"
  exit 0
fi
installed=$(compgen -c clang++- | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -n | tail -n1)
if [ -n "$installed" ]; then
  echo "$installed"
  exit 0
fi
echo "clang-version: no clang known for this system (VERSION_ID '$version_id')" >&2
exit 1
