# SPDX-FileCopyrightText: 2026 QX-40 Utility Team
#
# SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer: the unpacked zip into Program Files, a Start menu entry, an entry in
; Apps & features and an uninstaller. makensis -DVERSION=... -DSTAGE=... -DICON=... -DOUTFILE=...
Unicode true
!include "MUI2.nsh"
!include "x64.nsh"

Name "QX-40 Programmer ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\QX-40"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QX-40"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "QX-40 Programmer needs 64-bit Windows 8.1 or later."
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The program keeps its configurations in the folder it starts in: the installing user's
    ; Documents, which the user can write, not Program Files. The entry is that user's too.
    SetShellVarContext current
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\QX-40 Programmer.lnk" "$INSTDIR\qx40.exe" "" "$INSTDIR\qx40.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "QX-40 Programmer"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qx40.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

; The configurations in Documents\patternConfigs are the user's and stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\QX-40 Programmer.lnk"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\README.txt"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
