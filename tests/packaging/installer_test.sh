#!/bin/sh
# The Windows setup in a fresh Wine prefix of its own: made with CPack,
# installed silently, its files, shortcut, "Apps & features" entry and
# Explorer commands checked, each command run as Explorer runs it (by
# shell_verb_probe.exe), upgraded over itself and uninstalled; then installed
# and uninstalled for all users and into a chosen folder, and the registry and
# the disk compared with how they were before. Ends with a screenshot of the
# components page.
# Usage: installer_test.sh CPACK BUILD_DIR SETUP_NAME PROBE_EXE SCREENSHOT_PNG
set -u
cpack=$1 build=$2 setup_name=$3 probe=$4 screenshot=$5
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-setup.XXXXXX")
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
# No .desktop files for the Start menu shortcut in the Linux home.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  . "$ROOT/tools/xvfb.sh"
  start_private_display || exit 1
  trap 'cleanup; kill $XVFB_PID 2>/dev/null' EXIT
fi

failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
started=$(date +%s)
step() { echo "== $* ($(($(date +%s) - started)) s)"; }

# One value's data as `reg query` shows it ("" for a missing value; NAME
# empty for the key's default value).
value() {
  if [ -n "$2" ]; then set -- "$1" /v "$2"; else set -- "$1" /ve; fi
  wine reg query "$@" 2>/dev/null | tr -d '\r' | awk -F'    ' '$3 ~ /^REG_/ { print $4 }'
}
type_of() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -F'    ' '$3 ~ /^REG_/ { print $3 }'
}
# Read again once on a difference: on a loaded machine `reg query` has been
# seen to print a value present with the right type as empty.
expect_value() {  # KEY NAME EXPECTED
  got=$(value "$1" "$2")
  if [ "$got" != "$3" ]; then
    wineserver -w
    got=$(value "$1" "$2")
  fi
  [ "$got" = "$3" ] || fail "$1 ${2:-(default)}: '$got', expected '$3'"
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

# Uninstalls as "Apps & features" does: runs the QuietUninstallString of the
# Uninstall key KEY. The uninstaller copies itself away and returns at once,
# so the install FOLDER (a Windows path) going away tells it is done.
uninstall_quietly() {
  quiet=$(value "$1" QuietUninstallString)
  program=${quiet#\"}; program=${program%%\"*}
  wine "$program" /S
  unix=$(winepath -u "$2" 2>/dev/null)
  for _ in $(seq 600); do
    [ -e "$unix" ] || break
    sleep 0.2
  done
  wineserver -w
  [ -e "$unix" ] && fail "$2 is still there after uninstalling"
}

# The registry of the user and the machine's software, one line per value
# with its key in front, and the files of drive C.
snapshot() {
  for root in HKCU 'HKLM\Software'; do
    wine reg export "$root" "$scratch/export.reg" /y >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$scratch/export.reg" | tr -d '\r' |
      awk '/^\[/ { key = $0; print key; next } NF { print key " " $0 }'
  done | grep -v -E "$volatile" | sort >"$scratch/$1.reg.txt"
  # NSIS's uninstaller runs a copy of itself from an empty folder in the
  # temporary folder, which Wine leaves there.
  (cd "$WINEPREFIX/drive_c" && find . | grep -v -E '^\./users/[^/]*/Temp/~nsu[^/]*\.tmp$' | sort) \
    >"$scratch/$1.files.txt"
}
# What Wine itself changes from one program run to the next: its own keys,
# the console's defaults (written when a console program first opens one),
# the time-zone and font caches, Explorer's bookkeeping of windows and most
# recently used lists.
volatile='\[HKEY_CURRENT_USER\\Console[]\\]|\[HKEY_CURRENT_USER\\Software\\Wine|\[HKEY_LOCAL_MACHINE\\Software\\Wine|Explorer\\(SessionInfo|RecentDocs|UserAssist|ComDlg32)|\[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\]|ShellNoRoam|Software\\Microsoft\\Windows NT\\CurrentVersion\\(Time Zones|Fonts)|^\[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\]'

# 1. The setup, as the package target makes it.
step "making the setup"
if ! "$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
setup="$scratch/package/$setup_name"
[ -f "$setup" ] || { echo "FAIL: CPack made no $setup_name"; ls "$scratch/package"; exit 1; }

step "a fresh Wine prefix"
# 2. A fresh prefix, where another program already opens .sfv files and the
# user has a Path of their own.
wineboot -i >/dev/null 2>&1
wineserver -w
classes='HKCU\Software\Classes'
wine reg add "$classes\\.sfv" /ve /d Other.SfvFile /f >/dev/null
wine reg add "$classes\\Other.SfvFile\\shell\\open\\command" /ve /d 'notepad.exe "%1"' /f >/dev/null
user_path='%USERPROFILE%\bin;C:\tools'
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$user_path" /f >/dev/null
snapshot before

# Settings an earlier copy of Quandrel left: a first install removes them.
settings='HKCU\Software\Ferrowby\Quandrel\2.02\Settings'
wine reg add "$settings" /v CheckBoxes /d 01111111111111 /f >/dev/null

# 3. A silent install for the current user.
step "installing"
wine "$setup" /S
code=$?
wineserver -w
[ $code -eq 0 ] || fail "the setup ended with $code"
user=$(id -un)
dir="C:\\users\\$user\\AppData\\Local\\Programs\\Quandrel"
unix_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Quandrel"
files=$(cd "$unix_dir" 2>/dev/null && ls | sort | tr '\n' ' ')
[ "$files" = "Quandrel.chm Quandrel.exe README.txt Uninstall.exe quandrel-cli.exe " ] ||
  fail "the install folder holds: $files"
[ -f "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quandrel.lnk" ] ||
  fail "no Start menu shortcut"
key_exists "$settings" && fail "the first install kept an earlier copy's settings"

uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quandrel'
expect_value "$uninstall" DisplayName Quandrel
expect_value "$uninstall" DisplayVersion 2.02.00337
expect_value "$uninstall" Publisher Ferrowby
expect_value "$uninstall" DisplayIcon "$dir\\Quandrel.exe,0"
expect_value "$uninstall" InstallLocation "$dir"
expect_value "$uninstall" UninstallString "\"$dir\\Uninstall.exe\""
expect_value "$uninstall" QuietUninstallString "\"$dir\\Uninstall.exe\" /S"
expect_value "$uninstall" NoModify 0x1
expect_value "$uninstall" NoRepair 0x1
size=$(value "$uninstall" EstimatedSize)
[ $((size)) -gt 100 ] || fail "EstimatedSize $size KiB"

# Every command quotes the program and the name.
exe="\"$dir\\Quandrel.exe\""
for verb in '*\shell\QuandrelDigests|Calculate digests with Quandrel|"%1"' \
    '*\shell\QuandrelCompare|Compare with Quandrel|/compare "%1"' \
    'Directory\shell\QuandrelFolderChecksums|Create checksum file with Quandrel|/folder "%1"' \
    'Quandrel.ChecksumFile\shell\QuandrelVerify|Verify with Quandrel|/verify "%1"' \
    '*\shell\QuandrelVerify|Verify with Quandrel|/verify "%1"' \
    'SystemFileAssociations\.sfv\shell\QuandrelVerify|Verify with Quandrel|/verify "%1"'; do
  key="$classes\\${verb%%|*}"
  text=${verb#*|}; text=${text%%|*}
  expect_value "$key" "" "$text"
  expect_value "$key" Icon "$dir\\Quandrel.exe"
  expect_value "$key\\command" "" "$exe ${verb##*|}"
done
expect_value "$classes\\*\\shell\\QuandrelVerify" AppliesTo 'System.FileName:"*SUMS"'
# Offered for a selection of any size.
expect_value "$classes\\*\\shell\\QuandrelDigests" MultiSelectModel Player
expect_value "$classes\\*\\shell\\QuandrelCompare" MultiSelectModel Player
expect_value "$classes\\Quandrel.ChecksumFile\\shell" "" QuandrelVerify
for extension in .md5 .sha1 .sha256 .sha512 .sha3-256 .b3 .xxh128; do
  expect_value "$classes\\$extension" "" Quandrel.ChecksumFile
done
expect_value "$classes\\.sfv" "" Other.SfvFile
expect_value 'HKCU\Environment' Path "$user_path;$dir"
[ "$(type_of 'HKCU\Environment' Path)" = REG_EXPAND_SZ ] || fail "Path is no longer REG_EXPAND_SZ"

# 4. Each command run as Explorer runs it.
step "running the Explorer commands"
mkdir "$WINEPREFIX/drive_c/verbs"
wine "$probe" 'C:\verbs' || fail "the Explorer commands (above)"
wineserver -w
rm -rf "$WINEPREFIX/drive_c/verbs"

# 5. An upgrade keeps the settings and the folder.
step "upgrading"
wine reg add "$settings" /v CheckBoxes /d 01111111111111 /f >/dev/null
wine "$setup" /S
code=$?
wineserver -w
[ $code -eq 0 ] || fail "the upgrade ended with $code"
expect_value "$settings" CheckBoxes 01111111111111
expect_value "$uninstall" InstallLocation "$dir"
[ -f "$unix_dir/Quandrel.exe" ] && [ -f "$unix_dir/quandrel-cli.exe" ] || fail "files missing after the upgrade"
expect_value 'HKCU\Environment' Path "$user_path;$dir"
expect_value "$classes\\.md5" "" Quandrel.ChecksumFile
expect_value "$classes\\.sfv" "" Other.SfvFile

# 6. Uninstalled (the registry and the disk are compared with how they were
# before once the next two installs are gone too).
step "uninstalling"
uninstall_quietly "$uninstall" "$dir"

# 7. For all users: Program Files, the machine's keys and Path.
step "installing for all users"
machine_path=$(value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path)
wine "$setup" /S /AllUsers
wineserver -w
all_dir='C:\Program Files\Quandrel'
machine_uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quandrel'
expect_value "$machine_uninstall" InstallLocation "$all_dir"
expect_value "$machine_uninstall" UninstallString "\"$all_dir\\Uninstall.exe\""
key_exists "$uninstall" && fail "an all-users install wrote the user's Uninstall key"
expect_value 'HKLM\Software\Classes\*\shell\QuandrelDigests\command' "" "\"$all_dir\\Quandrel.exe\" \"%1\""
expect_value 'HKLM\Software\Classes\.md5' "" Quandrel.ChecksumFile
expect_value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path "$machine_path;$all_dir"
expect_value 'HKCU\Environment' Path "$user_path"
[ -f "$WINEPREFIX/drive_c/Program Files/Quandrel/Quandrel.exe" ] || fail "no Quandrel.exe in Program Files"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quandrel.lnk" ] ||
  fail "no Start menu shortcut for all users"
uninstall_quietly "$machine_uninstall" "$all_dir"
expect_value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path "$machine_path"

# 8. A folder of the user's choice, and a Path too long for NSIS's strings
# (1,024 characters): it is left as it was, not cut.
step "installing into a chosen folder"
long_path=$(printf 'C:\\tools\\%04d;' $(seq 110))C:\\last
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long_path" /f >/dev/null
chosen='C:\Quandrel tools\digests'
# Typed unquoted, as NSIS wants it: wine joins the two arguments with a blank.
wine "$setup" /S "/D=${chosen% *}" "${chosen#* }"
wineserver -w
expect_value "$uninstall" InstallLocation "$chosen"
expect_value "$classes\\Directory\\shell\\QuandrelFolderChecksums\\command" "" "\"$chosen\\Quandrel.exe\" /folder \"%1\""
[ -f "$WINEPREFIX/drive_c/Quandrel tools/digests/quandrel-cli.exe" ] || fail "no quandrel-cli.exe in $chosen"
expect_value 'HKCU\Environment' Path "$long_path"
# Run again without /D=, it upgrades that folder.
wine "$setup" /S
wineserver -w
expect_value "$uninstall" InstallLocation "$chosen"
[ -e "$unix_dir" ] && fail "the upgrade of $chosen installed into $dir"
expect_value 'HKCU\Environment' Path "$long_path"
uninstall_quietly "$uninstall" "$chosen"
expect_value 'HKCU\Environment' Path "$long_path"
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$user_path" /f >/dev/null
rmdir "$WINEPREFIX/drive_c/Quandrel tools"  # made by the user, who chose it

snapshot after
if ! diff -u "$scratch/before.reg.txt" "$scratch/after.reg.txt" >"$scratch/reg.diff"; then
  fail "the registry after uninstalling differs:"
  grep '^[-+][^-+]' "$scratch/reg.diff"
fi
if ! diff -u "$scratch/before.files.txt" "$scratch/after.files.txt" >"$scratch/files.diff"; then
  fail "drive C after uninstalling differs:"
  grep '^[-+][^-+]' "$scratch/files.diff"
fi

# The components page, photographed: Next on the welcome page.
step "the components page"
wine "$setup" &
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Quandrel Setup' | head -n 1)
if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window" key Return
  sleep 2
  import -window root "$screenshot" && echo "components page: $screenshot"
else
  fail "the setup showed no window"
fi
wineserver -k

step "done"
[ $failures -eq 0 ] && echo "installed, used, upgraded and uninstalled: all as expected"
exit $((failures > 0))
