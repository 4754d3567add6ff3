#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what Windows users download from a Windows build folder: the zip (unpacked anywhere
# and run from there) and the installer, both with the same program folder:
#
#   make-packages.sh <build folder> <zip file> <installer> <version> <four-part version> <publisher>
#
# The install rules put the program, its pictures, its texts (README.txt, COPYING,
# licenses/), the Qt DLLs and plugins and the compiler's runtime into a folder named like
# the zip; every executable and DLL is stripped of its symbols (they are of no use on a
# user's machine and double the size). The installer (packaging/windows/installer.nsi) gets
# the folder's files by name, for installing and for uninstalling.
set -euo pipefail
build=$1
zip=$2
installer=$3
version=$4
version4=$5
publisher=$6
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$zip" .zip)
stage=$build/packages-stage
rm -rf "$stage" "$zip" "$installer"
mkdir -p "$stage"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/$name" >/dev/null
find "$stage/$name" \( -iname '*.exe' -o -iname '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
(cd "$stage" && zip -q -9 -r "$zip" "$name")
echo "$zip: $(du -k "$zip" | cut -f1) kB"

# The folder's files and subfolders, as NSIS lines: installing folder by folder, then
# uninstalling file by file and the folders deepest first.
files_install=$stage/files-install.nsh
files_uninstall=$stage/files-uninstall.nsh
windows() { printf '%s' "$1" | tr / '\\'; }
(
  cd "$stage/$name"
  : >"$files_install"
  : >"$files_uninstall"
  while IFS= read -r dir; do
    rel=${dir#.}; rel=${rel#/}
    printf 'SetOutPath "$INSTDIR%s"\n' "${rel:+\\$(windows "$rel")}" >>"$files_install"
    find "$dir" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort | while IFS= read -r file; do
      printf 'File "%s"\n' "$stage/$name/${file#./}" >>"$files_install"
      printf 'Delete "$INSTDIR\\%s"\n' "$(windows "${file#./}")" >>"$files_uninstall"
    done
  done < <(find . -type d | LC_ALL=C sort)
  find . -mindepth 1 -type d | LC_ALL=C sort -r | while IFS= read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(windows "${dir#./}")" >>"$files_uninstall"
  done
)
size_kb=$(du -sk "$stage/$name" | cut -f1)

makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DVERSION4=$version4" "-DPUBLISHER=$publisher" \
  "-DOUTFILE=$installer" "-DICON=$stage/$name/magcalc.ico" "-DLICENSE=$stage/$name/COPYING" \
  "-DFILES_INSTALL=$files_install" "-DFILES_UNINSTALL=$files_uninstall" "-DSIZE_KB=$size_kb" \
  "$here/installer.nsi"
echo "$installer: $(du -k "$installer" | cut -f1) kB"
