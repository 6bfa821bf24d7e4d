; The Windows setup program Helvord-setup.exe, made by scripts/windows/installer with makensis from
; the folder of scripts/windows/package. It installs for the player who runs it, without
; administrator rights, into a folder of the player's own (the program keeps its settings, memo and
; records beside itself): by default %LOCALAPPDATA%\Programs\Helvord.
;
; The script that calls makensis defines:
;   VERSION        the program's version, YYYY.MM.DD
;   VERSION_QUAD   the same as four numbers for the version resource, YYYY.M.D.0
;   STAGE          the package folder (Helvord-win64)
;   FILES          the generated list of the folder's program files (macros InstallProgramFiles
;                  and RemoveProgramFiles), the record file left out
;   SIZE_KB        the installed size in KiB, for the list of installed apps
;   ICON           the program's icon
;   OUTFILE        the setup program to write
;
; Installing over an earlier installation replaces the program files and never touches the
; player's: Borvane.ini, 备忘录.txt and its backups, 开奖记录.Vyx and 开奖记录.Vyx.bak. The record file
; of the package is written only when the folder has none. The uninstaller removes exactly the
; files listed in FILES, its shortcuts and its registry key, and asks whether to remove the
; player's files too (default: keep them).
;
; Silent use: Helvord-setup.exe /S [/D=folder] and uninstall.exe /S. Exit codes of a silent run:
; 0 installed, 2 the folder is refused (under Program Files), 3 Helvord is running in the folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Helvord"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Helvord"
!define UNINSTALLER "uninstall.exe"
!define RECORD_FILE "开奖记录.Vyx"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An earlier installation's folder is offered again (a /D= on the command line comes first).
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEPAGE_TEXT "此程序将把 ${PRODUCT} ${VERSION} 安装到您的电脑上，只供当前用户使用，不需要管理员权限。$\r$\n$\r$\n${PRODUCT} 把设置、备忘录和开奖记录保存在自己的文件夹中。覆盖安装时只更新程序文件，您的设置、备忘录和开奖记录都会保留。$\r$\n$\r$\n$_CLICK"
!define MUI_DIRECTORYPAGE_TEXT_TOP "${PRODUCT} 把设置、备忘录和开奖记录保存在程序所在的文件夹中，所以请选择一个您自己可以写入的文件夹（不要选择“Program Files”下的文件夹）。"
!define MUI_FINISHPAGE_RUN "$INSTDIR\helvord.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

!include "${FILES}"

; Sets $0 to 1 when the folder $INSTDIR lies in a Program Files folder (or is one), else to 0: the
; 64-bit and the 32-bit one, as the system's environment names them (this installer's own
; $PROGRAMFILES32 names the 64-bit one). NSIS compares strings without regard to case, as Windows
; compares paths.
!macro UnderProgramFiles
  StrCpy $0 0
  ${ForEach} $1 1 4 + 1
    ${If} $1 == 1
      StrCpy $2 $PROGRAMFILES64
    ${ElseIf} $1 == 2
      ReadEnvStr $2 "ProgramFiles"
    ${ElseIf} $1 == 3
      ReadEnvStr $2 "ProgramFiles(x86)"
    ${Else}
      ReadEnvStr $2 "ProgramW6432"
    ${EndIf}
    StrLen $3 $2
    StrCpy $4 $INSTDIR $3
    ${If} $3 > 0
    ${AndIf} $4 == $2
      StrCpy $5 $INSTDIR 1 $3
      ${If} $5 == ""
      ${OrIf} $5 == "\"
        StrCpy $0 1
      ${EndIf}
    ${EndIf}
  ${Next}
!macroend

; Sets $0 to 1 when a program of the folder $INSTDIR is running, else to 0. A running program's
; file and the libraries it has loaded cannot be opened for writing; a file that is not there is
; not created (FileOpen "a" would create it).
!macro FolderInUse
  StrCpy $0 0
  ${ForEach} $1 1 4 + 1
    ${If} $1 == 1
      StrCpy $2 "$INSTDIR\helvord.exe"
    ${ElseIf} $1 == 2
      StrCpy $2 "$INSTDIR\helvord-cli.exe"
    ${ElseIf} $1 == 3
      StrCpy $2 "$INSTDIR\Qt6Core.dll"
    ${Else}
      StrCpy $2 "$INSTDIR\libstdc++-6.dll"
    ${EndIf}
    ${If} ${FileExists} $2
      ClearErrors
      FileOpen $3 $2 a
      ${If} ${Errors}
        StrCpy $0 1
      ${Else}
        FileClose $3
      ${EndIf}
    ${EndIf}
  ${Next}
!macroend

; Asks the player to close Helvord while a program of the folder runs: 重试 checks again, 取消
; (and a silent run) quits with exit code 3.
!macro AskToCloseFunction un action
  Function ${un}AskToCloseHelvord
    ${Do}
      !insertmacro FolderInUse
      ${If} $0 == 0
        Return
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} 正在运行（$INSTDIR）。$\r$\n$\r$\n请先关闭 ${PRODUCT} 的窗口，然后点击“重试”继续${action}；点击“取消”退出。" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 3
      Quit
      retry:
    ${Loop}
  FunctionEnd
!macroend
!insertmacro AskToCloseFunction "" "安装"
!insertmacro AskToCloseFunction "un." "卸载"

Function RefuseProgramFiles
  MessageBox MB_OK|MB_ICONSTOP "不能安装到“$INSTDIR”。$\r$\n$\r$\n这是“Program Files”下的文件夹，普通用户不能写入，而 ${PRODUCT} 要在程序所在的文件夹中保存设置、备忘录和开奖记录。$\r$\n$\r$\n请选择您自己的文件夹，例如：$\r$\n$LOCALAPPDATA\Programs\${PRODUCT}" /SD IDOK
FunctionEnd

Function .onInit
  ; A silent run has no directory page: its folder (/D=) is checked here.
  ${If} ${Silent}
    !insertmacro UnderProgramFiles
    ${If} $0 == 1
      Call RefuseProgramFiles
      SetErrorLevel 2
      Quit
    ${EndIf}
    Call AskToCloseHelvord
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  !insertmacro UnderProgramFiles
  ${If} $0 == 1
    Call RefuseProgramFiles
    Abort
  ${EndIf}
  Call AskToCloseHelvord
FunctionEnd

Section "${PRODUCT} 程序文件" SectionProgram
  SectionIn RO
  ; The player may have started Helvord again since leaving the folder page.
  Call AskToCloseHelvord
  SetOutPath "$INSTDIR"
  !insertmacro InstallProgramFiles
  ; The record file only where the folder has none: the player's file may be newer.
  SetOutPath "$INSTDIR"
  SetOverwrite off
  File "/oname=${RECORD_FILE}" "${STAGE}/${RECORD_FILE}"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\helvord.exe$\",0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\${UNINSTALLER}$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\${UNINSTALLER}$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The shortcuts start the program in its folder.
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\helvord.exe" "" "$INSTDIR\helvord.exe" 0
SectionEnd

Section "桌面快捷方式" SectionDesktop
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\helvord.exe" "" "$INSTDIR\helvord.exe" 0
SectionEnd

Function un.onInit
  Call un.AskToCloseHelvord
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  !insertmacro RemoveProgramFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The player's files: kept unless the player says otherwise.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "是否同时删除您的设置、备忘录（包括备份）和开奖记录？$\r$\n$\r$\n选择“否”（默认）将保留这些文件，它们留在：$\r$\n$INSTDIR" /SD IDNO IDYES remove_player_files
  DetailPrint "您的设置、备忘录和开奖记录保留在 $INSTDIR"
  Goto player_files_done
  remove_player_files:
  Delete "$INSTDIR\Borvane.ini"
  Delete "$INSTDIR\备忘录.txt"
  Delete "$INSTDIR\备忘录(*备份).txt"
  Delete "$INSTDIR\${RECORD_FILE}"
  Delete "$INSTDIR\${RECORD_FILE}.bak"
  player_files_done:
  ; Only an empty folder goes.
  RMDir "$INSTDIR"
SectionEnd
