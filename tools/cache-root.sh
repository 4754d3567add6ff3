#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cache folder of magcalc's tools, outside any clone: what is slow to make and the same
# from run to run (a system root, a toolchain) is kept there. Each tool keeps its own
# subfolder and touches no other.
#   root:    ${MAGCALC_CACHE:-/var/cache/magcalc}
#   others:  ${MAGCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/magcalc}
#
#   source tools/cache-root.sh; dir=$(magcalc_cache_root)     from another script
#   bash tools/cache-root.sh                                  prints it
magcalc_cache_root() {
  if [ "$(id -u)" = 0 ]; then
    printf '%s\n' "${MAGCALC_CACHE:-/var/cache/magcalc}"
  else
    printf '%s\n' "${MAGCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/magcalc}"
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  magcalc_cache_root
fi
