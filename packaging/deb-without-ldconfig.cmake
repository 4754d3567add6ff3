# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS): takes out the
# postinst and postrm scripts that only call ldconfig, which CPack adds for any shared object
# under usr/lib (the program's browser module is not a library of the system's).
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    set(path "${tree}/DEBIAN/${script}")
    if(EXISTS "${path}")
      file(READ "${path}" text)
      string(REGEX REPLACE "#[^\n]*\n|set -e\n" "" commands "${text}")
      string(REGEX REPLACE "if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n[ \t]*ldconfig\nfi\n" ""
             commands "${commands}")
      string(STRIP "${commands}" commands)
      if(NOT commands STREQUAL "")
        message(FATAL_ERROR "${script} does more than call ldconfig:\n${text}")
      endif()
      file(REMOVE "${path}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
