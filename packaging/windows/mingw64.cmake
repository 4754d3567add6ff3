# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, in their -posix flavour
# (std::thread and std::mutex on winpthreads). Used for building Qt's base for Windows
# (tools/build-qt-windows.sh) and for building magcalc against it (make windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MAGCALC_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MAGCALC_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MAGCALC_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MAGCALC_MINGW}-windres)

# Libraries and headers come from the mingw sysroot and from the prefixes given in
# CMAKE_PREFIX_PATH (the Windows Qt); programs run during the build come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MAGCALC_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
