#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the zip for Windows users from a Windows build folder:
#
#   make-zip.sh <build folder> <zip file>
#
# The install rules put the program, its pictures, the Qt DLLs and plugins and the
# compiler's runtime into a folder named like the zip; every executable and DLL is stripped
# of its symbols (they are of no use on a user's machine and double the size).
set -euo pipefail
build=$1
zip=$2
name=$(basename "$zip" .zip)
stage=$build/zip-stage
rm -rf "$stage" "$zip"
mkdir -p "$stage"
cmake --install "$build" --prefix "$stage/$name" >/dev/null
find "$stage/$name" \( -iname '*.exe' -o -iname '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
(cd "$stage" && zip -q -9 -r "$zip" "$name")
rm -rf "$stage"
echo "$zip: $(du -k "$zip" | cut -f1) kB"
