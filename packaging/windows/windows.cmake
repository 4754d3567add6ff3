# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (cross-built with mingw-w64 against a Qt for Windows, see make windows):
# programs of the build (the picture maker, the tests) run under wine through a wrapper made
# here, with a wine prefix of this build folder, the Windows Qt and the compiler's runtime on
# their DLL path, and a font folder for the offscreen platform. The benchmarks measure POSIX
# processes and /proc: they are left out.

set(MAGCALC_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# What a Windows user downloads (packaging/windows/program.cmake makes them).
set(MAGCALC_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/magcalc-${PROJECT_VERSION}-windows-x64.zip)
set(MAGCALC_WINDOWS_INSTALLER ${PROJECT_BINARY_DIR}/magcalc-${PROJECT_VERSION}-windows-x64-setup.exe)

# The compiler's runtime DLLs, which every program of the build and Qt itself need.
set(MAGCALC_WINDOWS_RUNTIME_DLLS)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_path "${_path}" REALPATH)
  if(NOT EXISTS "${_path}")
    message(FATAL_ERROR "magcalc: the compiler has no ${_dll}")
  endif()
  list(APPEND MAGCALC_WINDOWS_RUNTIME_DLLS "${_path}")
endforeach()
set(MAGCALC_WINDOWS_RUNTIME_DIR ${PROJECT_BINARY_DIR}/runtime)
file(COPY ${MAGCALC_WINDOWS_RUNTIME_DLLS} DESTINATION ${MAGCALC_WINDOWS_RUNTIME_DIR})

# The Qt this build uses: its DLLs are in bin/, its plugins found from there.
get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(MAGCALC_WINDOWS_QT_BIN "${_qtcore}" DIRECTORY)
get_filename_component(MAGCALC_WINDOWS_QT "${MAGCALC_WINDOWS_QT_BIN}/.." ABSOLUTE)

# The offscreen platform on Windows reads its fonts from one folder: the Chinese face and
# the Latin one the figures are drawn with.
set(MAGCALC_WINDOWS_FONT_DIR ${PROJECT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${MAGCALC_WINDOWS_FONT_DIR})
foreach(_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${_font})
    message(FATAL_ERROR "magcalc: ${_font} is missing (tools/install-deps.sh)")
  endif()
  get_filename_component(_name ${_font} NAME)
  file(CREATE_LINK ${_font} ${MAGCALC_WINDOWS_FONT_DIR}/${_name} SYMBOLIC)
endforeach()

find_program(MAGCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CACHE)
if(NOT MAGCALC_WINE)
  message(FATAL_ERROR "magcalc: wine is missing (tools/install-deps.sh windows)")
endif()
set(MAGCALC_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
