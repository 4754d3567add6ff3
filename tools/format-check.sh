#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layout of the C++ sources against the repository's .clang-format: clang-format's dry run,
# where every line it would change is an error naming its file and line. Nothing is written.
#
#   tools/format-check.sh [-C FOLDER]    every C++ file git tracks in the repository of FOLDER
#                                        (default: this script's repository)
#
# Exit status 0 when every file is laid out as .clang-format says, 1 when one is not, 2 when
# the check cannot run. `make format-check` runs it; clang-format comes with
# tools/install-deps.sh format.
set -uo pipefail
folder=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = -C ]; then
  folder=${2:?-C needs a folder}
  shift 2
fi
[ $# = 0 ] || { echo "format-check: unexpected argument '$1'" >&2; exit 2; }
command -v clang-format >/dev/null || { echo "format-check: no clang-format (tools/install-deps.sh format)" >&2; exit 2; }
root=$(git -C "$folder" rev-parse --show-toplevel) || exit 2
[ -f "$root/.clang-format" ] || { echo "format-check: no .clang-format in $root" >&2; exit 2; }

cd "$root" || exit 2
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ ${#files[@]} = 0 ]; then
  echo "format-check: no C++ file tracked in $root" >&2
  exit 2
fi
# --style=file: each file's nearest .clang-format, the repository's.
if clang-format --dry-run -Werror --style=file "${files[@]}"; then
  echo "format-check: ${#files[@]} files laid out as .clang-format says ($(clang-format --version | head -1))"
  exit 0
fi
echo "format-check: files above differ from .clang-format; clang-format -i --style=file FILE lays them out" >&2
exit 1
