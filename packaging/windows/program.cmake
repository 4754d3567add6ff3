# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program: a GUI executable (no console) carrying its icon, and the zip a user
# unpacks and runs from: the program and its pictures, the Qt DLLs and plugins it loads and
# the compiler's runtime (make windows).

set_target_properties(magcalc PROPERTIES WIN32_EXECUTABLE ON)

# The icon file is drawn by the picture maker; Qt gives windows without an icon of their own
# the executable's IDI_ICON1, and Explorer shows it for the file.
set(_ico ${PROJECT_BINARY_DIR}/magcalc.ico)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/magcalc.rc
     CONTENT "IDI_ICON1 ICON \"${_ico}\"\n")
target_sources(magcalc PRIVATE ${PROJECT_BINARY_DIR}/magcalc.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/magcalc.rc PROPERTIES OBJECT_DEPENDS ${_ico})

# What the zip holds, as installed into its folder.
install(TARGETS magcalc RUNTIME DESTINATION .)
install(FILES ${MAGCALC_PROGRAM_PICTURES} ${PROJECT_BINARY_DIR}/magcalc.png ${_ico}
  DESTINATION .)
install(FILES
    ${MAGCALC_WINDOWS_QT_BIN}/Qt6Core.dll ${MAGCALC_WINDOWS_QT_BIN}/Qt6Gui.dll
    ${MAGCALC_WINDOWS_QT_BIN}/Qt6Widgets.dll ${MAGCALC_WINDOWS_RUNTIME_DLLS}
  DESTINATION .)
# Plugins are found in folders beside the executable: the platform, the figures' format and
# the native look.
foreach(_plugin platforms/qwindows imageformats/qjpeg styles/qwindowsvistastyle)
  get_filename_component(_folder ${_plugin} DIRECTORY)
  install(FILES ${MAGCALC_WINDOWS_QT}/plugins/${_plugin}.dll DESTINATION ${_folder})
endforeach()

add_custom_target(magcalc_windows_zip
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/make-zip.sh ${PROJECT_BINARY_DIR} ${MAGCALC_WINDOWS_ZIP}
  DEPENDS magcalc magcalc_assets
  COMMENT "The program's zip for Windows"
  VERBATIM)
