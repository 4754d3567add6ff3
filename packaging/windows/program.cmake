# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program: a GUI executable (no console) carrying its icon, manifest and
# version, and what a user downloads (make windows): the zip a user unpacks and runs from and
# the installer, both holding the program and its pictures, its texts and licences, the Qt
# DLLs and plugins it loads and the compiler's runtime.

set_target_properties(magcalc PROPERTIES WIN32_EXECUTABLE ON)

# Who makes it and what it is called, for the version resource and the installer.
set(MAGCALC_PUBLISHER "magcalc developers")
set(MAGCALC_DISPLAY_NAME "变压器漏感估算")
set(MAGCALC_SUMMARY "Calculator for transformer, inductor and winding design")
set(_tweak 0)
if(PROJECT_VERSION_TWEAK)
  set(_tweak ${PROJECT_VERSION_TWEAK})
endif()
set(MAGCALC_VERSION_4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${_tweak}")
string(REPLACE "." "," MAGCALC_VERSION_COMMAS "${MAGCALC_VERSION_4}")

# The icon file is drawn by the picture maker; the manifest and the resources are made from
# their templates with the project's version.
set(MAGCALC_WINDOWS_ICON ${PROJECT_BINARY_DIR}/magcalc.ico)
set(MAGCALC_WINDOWS_MANIFEST ${PROJECT_BINARY_DIR}/magcalc.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/magcalc.manifest.in ${MAGCALC_WINDOWS_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/magcalc.rc.in ${PROJECT_BINARY_DIR}/magcalc.rc @ONLY)
target_sources(magcalc PRIVATE ${PROJECT_BINARY_DIR}/magcalc.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/magcalc.rc PROPERTIES
  OBJECT_DEPENDS "${MAGCALC_WINDOWS_ICON};${MAGCALC_WINDOWS_MANIFEST}")

# README.txt, COPYING and licenses/: the texts that travel with the DLLs.
set(MAGCALC_WINDOWS_TEXTS ${PROJECT_BINARY_DIR}/windows-texts)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${MAGCALC_WINDOWS_TEXTS}/README.txt
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MAGCALC_WINDOWS_TEXTS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make-texts.py
          --version ${PROJECT_VERSION} --site-host ${MAGCALC_SITE_HOST}
          --copying ${PROJECT_SOURCE_DIR}/COPYING ${MAGCALC_WINDOWS_TEXTS}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-texts.py ${PROJECT_SOURCE_DIR}/COPYING
  COMMENT "The Windows program's texts and licences"
  VERBATIM)
add_custom_target(magcalc_windows_texts ALL DEPENDS ${MAGCALC_WINDOWS_TEXTS}/README.txt)

# What the zip and the installed folder hold, as installed into it.
install(TARGETS magcalc RUNTIME DESTINATION .)
install(FILES ${MAGCALC_PROGRAM_PICTURES} ${PROJECT_BINARY_DIR}/magcalc.png ${MAGCALC_WINDOWS_ICON}
  DESTINATION .)
install(DIRECTORY ${MAGCALC_WINDOWS_TEXTS}/ DESTINATION .)
# The frequency window's plot module, and Qt Charts, which only it loads.
install(TARGETS magcalc_plot LIBRARY DESTINATION . RUNTIME DESTINATION .)
install(FILES
    ${MAGCALC_WINDOWS_QT_BIN}/Qt6Core.dll ${MAGCALC_WINDOWS_QT_BIN}/Qt6Gui.dll
    ${MAGCALC_WINDOWS_QT_BIN}/Qt6Widgets.dll ${MAGCALC_WINDOWS_QT_BIN}/Qt6Charts.dll
    ${MAGCALC_WINDOWS_RUNTIME_DLLS}
  DESTINATION .)
# Plugins are found in folders beside the executable: the platform, the figures' format and
# the native look.
foreach(_plugin platforms/qwindows imageformats/qjpeg styles/qwindowsvistastyle)
  get_filename_component(_folder ${_plugin} DIRECTORY)
  install(FILES ${MAGCALC_WINDOWS_QT}/plugins/${_plugin}.dll DESTINATION ${_folder})
endforeach()

add_custom_target(magcalc_windows_packages
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/make-packages.sh ${PROJECT_BINARY_DIR}
          ${MAGCALC_WINDOWS_ZIP} ${MAGCALC_WINDOWS_INSTALLER} ${PROJECT_VERSION}
          ${MAGCALC_VERSION_4} ${MAGCALC_PUBLISHER}
  DEPENDS magcalc magcalc_plot magcalc_assets magcalc_windows_texts
          ${CMAKE_CURRENT_LIST_DIR}/make-packages.sh ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
  COMMENT "The program's zip and installer for Windows"
  VERBATIM)
