; The Windows installer, built on Linux by makensis (scripts/windows):
;   makensis -DVERSION=0.1.0 -DFILES=<folder with tidybas.exe, README.txt,
;            LICENSE.txt and tidybas.ico> -DOUTFILE=<setup.exe> tidybas.nsi
; A per-user install: no administrator, everything under the user's own
; folders and HKCU, and the uninstaller takes back exactly that.
Unicode true
; The 64-bit stub: 64-bit Wine cannot start the 32-bit one.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh

!define APP "TidyBas"
!define EXE "tidybas.exe"
!define PROGID "TidyBas.Source"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tidybas"
!define CLASSES "Software\Classes"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\tidybas"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The TidyBas developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The TidyBas developers, MIT licence"

!define MUI_ICON "${FILES}\tidybas.ico"
!define MUI_UNICON "${FILES}\tidybas.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The extensions of BASIC sources that get "Open with" TidyBas.
!macro ForEachExtension MACRO
  !insertmacro ${MACRO} ".bas"
  !insertmacro ${MACRO} ".bi"
  !insertmacro ${MACRO} ".bm"
  !insertmacro ${MACRO} ".kbs"
  !insertmacro ${MACRO} ".sdlbas"
  !insertmacro ${MACRO} ".bbc"
  !insertmacro ${MACRO} ".yab"
  !insertmacro ${MACRO} ".brandy"
!macroend

; Listed under the extension's OpenWithProgids, TidyBas is offered in "Open
; with" without becoming the program the extension opens with.
!macro OfferFor EXT
  WriteRegStr HKCU "${CLASSES}\${EXT}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}\SupportedTypes" "${EXT}" ""
!macroend

; Only the value TidyBas added goes, and the keys only if nothing else is in them.
!macro WithdrawFrom EXT
  DeleteRegValue HKCU "${CLASSES}\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXT}"
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\${EXE}"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${EXE}"

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "BASIC source"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}" "FriendlyAppName" "${APP}"
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  !insertmacro ForEachExtension OfferFor

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The TidyBas developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://example.org/tidybas"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Explorer shows the new icon and "Open with" entries at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP}.lnk"
  !insertmacro ForEachExtension WithdrawFrom
  DeleteRegKey HKCU "${CLASSES}\Applications\${EXE}"
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Files the user put in the folder stay, and the folder with them; the
  ; folder of per-user programs goes only if the install made it and it is empty.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
