; SPDX-License-Identifier: GPL-3.0-or-later
; The installer Windows users run (made by packaging/windows/make-packages.sh with NSIS's
; makensis): the program folder under Program Files, a Start-menu shortcut for every user and
; the entry in Settings > Apps; /S installs without asking (administrators deploy so), and
; the uninstaller (also with /S) takes away exactly what this made: the files it put in the
; folder, by name, the folders when they are then empty, the shortcut and the registry key.
; Files a user put into the program folder stay, and so does the folder with them.
;
; Defined on makensis' command line:
;   VERSION, VERSION4     the program's version (1.0.0) and its four-part form (1.0.0.0)
;   PUBLISHER             who makes it
;   OUTFILE               the installer to write
;   ICON                  the program's icon file
;   LICENSE               the licence text shown before installing (COPYING)
;   FILES_INSTALL         an include of SetOutPath and File lines: the program folder's files
;   FILES_UNINSTALL       an include of Delete and RMDir lines: the same files and folders
;   SIZE_KB               the installed size, for Settings > Apps

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS Win10
RequestExecutionLevel admin

!include "MUI2.nsh"

; The program's name in Chinese, as the Start menu and its main window name it.
!define SHORTCUT_NAME "变压器漏感估算"
!define DISPLAY_NAME "${SHORTCUT_NAME} (magcalc)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\magcalc"

Name "${DISPLAY_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\magcalc"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "magcalc ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the language of the user's Windows: Chinese, else English.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

; The installer's own version resource.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "magcalc"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${DISPLAY_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright © ${PUBLISHER}. GPL-3.0-or-later"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION4}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "magcalc"
  SetShellVarContext all
  ; An earlier version installed in this folder is taken away first by its own uninstaller,
  ; so that no file of it that this version no longer has stays behind unknown to the new
  ; one. (Only ours: the folder chosen might hold another program's uninstall.exe.)
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 $INSTDIR 0 fresh
  IfFileExists "$INSTDIR\uninstall.exe" 0 fresh
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    Delete "$INSTDIR\uninstall.exe"
  fresh:

  !include "${FILES_INSTALL}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${SHORTCUT_NAME}.lnk" "$INSTDIR\magcalc.exe" "" \
                 "$INSTDIR\magcalc.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\magcalc.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${SHORTCUT_NAME}.lnk"
  !include "${FILES_UNINSTALL}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: what a user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
