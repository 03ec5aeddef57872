#!/bin/sh
# The writer's tests under Wine on drives that fail for real: a tmpfs of
# 64 KiB as a drive letter, a read-only tmpfs as another, and a file-size
# limit on the Wine process. Mounting needs root (or a system that lets a
# user mount tmpfs); without it the test is skipped (exit status 77).
#   sh tests/engine/files/failing_drives_wine.sh path/to/wine-run.sh path/to/engine_tests.exe
set -u
RUN=$(realpath "$1")
EXE=$(realpath "$2")
: "${WINEPREFIX:=$(cd "$(dirname "$0")/../../.." && pwd)/build/wineprefix}"
export WINEPREFIX
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-drives.XXXXXX")
DEVICES="$WINEPREFIX/dosdevices"
cleanup() {
  rm -f "$DEVICES/q:" "$DEVICES/r:"
  umount "$WORK/small" 2>/dev/null
  umount "$WORK/readonly" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$WORK/small" "$WORK/readonly"
if ! mount -t tmpfs -o size=64k tmpfs "$WORK/small" 2>/dev/null ||
   ! mount -t tmpfs -o size=64k tmpfs "$WORK/readonly" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
printf 'the old list\n' >"$WORK/readonly/x.md5"
mount -o remount,ro "$WORK/readonly" || { echo "SKIP: cannot make a tmpfs read-only"; exit 77; }
[ -d "$DEVICES" ] || { echo "SKIP: no Wine prefix at $WINEPREFIX"; exit 77; }
# Drive letters no one else uses in the test prefix.
for letter in q r; do
  [ -e "$DEVICES/$letter:" ] && { echo "drive $letter: is taken in $WINEPREFIX"; exit 1; }
done
ln -s "$WORK/small" "$DEVICES/q:"
ln -s "$WORK/readonly" "$DEVICES/r:"

status=0
QUANDREL_SMALL_DRIVE='Q:\' QUANDREL_READ_ONLY_DRIVE='R:\' \
  "$RUN" "$EXE" --gtest_brief=1 '--gtest_filter=FileWriterDrives.*Drive*' || status=1
# The file-size limit: writes past it fail with EFBIG instead of a signal.
(
  ulimit -f 8
  trap '' XFSZ
  QUANDREL_FILE_SIZE_LIMIT=4096 "$RUN" "$EXE" --gtest_brief=1 \
    '--gtest_filter=FileWriterDrives.AFileSizeLimit*'
) || status=1
exit $status
