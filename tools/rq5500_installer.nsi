; The installer of the RQ5500 camera module, made by tools/package.sh from the package's folder:
;   makensis -DVERSION=X.Y.Z -DLISTS=DIR -DOUTFILE=SETUP.exe tools/rq5500_installer.nsi
; DIR holds install_files.nsh and uninstall_files.nsh, which install and remove every file of the
; package, one by one.
;
; It copies the package into one folder, registers each camera module with the regsvr32 of its
; bitness (the 64-bit one only on 64-bit Windows) and adds an uninstaller, listed among the
; installed programs, that unregisters the modules, removes exactly the files it installed and
; offers to remove the camera's settings of the user who runs it. "/S" installs or uninstalls
; silently; a silent uninstall keeps the settings unless "/REMOVESETTINGS" is given too.

Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define PRODUCT "RQ5500 camera module"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RQ5500"
; Where the module and the rq5500 program keep the user's settings: the registry key and the INI
; file below the user's application-data folder, each under the maker's folder.
!define MAKER_KEY "Software\Kelvaro"
!define SETTINGS_KEY "Software\Kelvaro\RQ5500"
!define MAKER_FOLDER "Kelvaro"
!define SETTINGS_FILE "Kelvaro\RQ5500.ini"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; $PROGRAMFILES64 is the 32-bit one on 32-bit Windows.
InstallDir "$PROGRAMFILES64\RQ5500"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A 32-bit installer reaches the 64-bit system folder through its alias Sysnative.
!define REGSVR32_64 "$WINDIR\Sysnative\regsvr32.exe"
!define REGSVR32_32_ON_64 "$WINDIR\SysWOW64\regsvr32.exe"
!define REGSVR32_32 "$SYSDIR\regsvr32.exe"

; Registers a module with a regsvr32; a failure ends the installation with exit code 2, leaving the
; uninstaller to remove what was done.
!macro RegisterModule REGSVR32 MODULE
  DetailPrint "Registering ${MODULE}"
  ClearErrors
  ExecWait '"${REGSVR32}" /s "${MODULE}"' $0
  ${If} ${Errors}
  ${OrIf} $0 != 0
    MessageBox MB_ICONSTOP "${MODULE} could not be registered (regsvr32: $0)." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
!macroend

; Unregisters a module that is there; a failure is reported (exit code 2) and the removal goes on.
!macro UnregisterModule REGSVR32 MODULE
  ${If} ${FileExists} "${MODULE}"
    DetailPrint "Unregistering ${MODULE}"
    ClearErrors
    ExecWait '"${REGSVR32}" /u /s "${MODULE}"' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
      MessageBox MB_ICONEXCLAMATION "${MODULE} could not be unregistered (regsvr32: $0)." /SD IDOK
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
!macroend

Section "Install"
  !include "${LISTS}/install_files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kelvaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ${If} ${RunningX64}
    !insertmacro RegisterModule "${REGSVR32_64}" "$INSTDIR\x64\rq5500.ax"
    !insertmacro RegisterModule "${REGSVR32_32_ON_64}" "$INSTDIR\x86\rq5500.ax"
  ${Else}
    !insertmacro RegisterModule "${REGSVR32_32}" "$INSTDIR\x86\rq5500.ax"
  ${EndIf}
SectionEnd

; The settings of the user running the uninstaller: asked for, or given by /REMOVESETTINGS; kept
; when a silent uninstall was not told to remove them. The maker's key and folder go only when
; nothing else is left in them.
Function un.RemoveSettings
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION \
      "Also remove your camera settings (HKEY_CURRENT_USER\${SETTINGS_KEY} and $APPDATA\${SETTINGS_FILE})?" \
      /SD IDNO IDYES remove
    Return
  ${EndIf}
remove:
  DetailPrint "Removing the camera settings"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${MAKER_KEY}"
  Delete "$APPDATA\${SETTINGS_FILE}"
  RMDir "$APPDATA\${MAKER_FOLDER}"
FunctionEnd

Section "Uninstall"
  ${If} ${RunningX64}
    !insertmacro UnregisterModule "${REGSVR32_64}" "$INSTDIR\x64\rq5500.ax"
    !insertmacro UnregisterModule "${REGSVR32_32_ON_64}" "$INSTDIR\x86\rq5500.ax"
  ${Else}
    !insertmacro UnregisterModule "${REGSVR32_32}" "$INSTDIR\x86\rq5500.ax"
  ${EndIf}
  !include "${LISTS}/uninstall_files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Call un.RemoveSettings
  ; Last: the folder goes only when nothing but what was installed was in it.
  RMDir "$INSTDIR"
SectionEnd
