#!/bin/sh
# Many files from Explorer in one window, under Wine: twenty quick starts of
# the program, one file each, open one file-list window with twenty rows whose
# digests are sha256sum's; three starts of the Compare verb on equal files say
# they are identical; the checksum file saved through the window's Save
# dialog is read back by sha256sum -c.
# Usage: hand_over_wine.sh EMULATOR QUANDREL_EXE PROBE_EXE VERSION_TEXT
set -u
emulator=$1 program=$2 probe=$3 version=$4
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-handover.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  . "$ROOT/tools/xvfb.sh"
  start_private_display || exit 1
  trap 'rm -rf "$scratch"; kill $XVFB_PID 2>/dev/null' EXIT
fi
failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }

# The main window's ticks: SHA-256 alone (the HMAC box, then the thirteen rows).
"$emulator" reg add "HKCU\\Software\\Ferrowby\\Quandrel\\$version\\Settings" \
  /v CheckBoxes /d 00001000000000 /f >/dev/null 2>&1
"$emulator" reg add "HKCU\\Software\\Ferrowby\\Quandrel\\$version\\Settings" \
  /v OtherCheckBox /d 0 /f >/dev/null 2>&1

mkdir "$scratch/twenty" "$scratch/equal"
i=1
while [ $i -le 20 ]; do
  name=$(printf 'file %02d.bin' $i)
  head -c $((i * 1000)) /dev/urandom > "$scratch/twenty/$name"
  i=$((i + 1))
done
for name in one two three; do printf 'the same bytes\n' > "$scratch/equal/$name.txt"; done
windows_path() { "$emulator" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
twenty=$(windows_path "$scratch/twenty")
equal=$(windows_path "$scratch/equal")

echo "== twenty starts, one file each"
set --
for f in "$scratch"/twenty/*.bin; do set -- "$@" "$twenty\\$(basename "$f")"; done
"$emulator" "$probe" "$program" /save "$twenty\\checksums.sha256" "$@" | tr -d '\r' > "$scratch/out"
cat "$scratch/out"
grep -qx 'windows 1' "$scratch/out" || fail "not one window"
grep -qx 'rows 20' "$scratch/out" || fail "not twenty rows"
grep -q '^same: Files differ: ' "$scratch/out" || fail "different files not told apart"
# The copied lines against sha256sum's, by file name.
sed -n 's/^copy: \([0-9a-f]*\)  .*\\\(.*\)$/\1  \2/p' "$scratch/out" | sort > "$scratch/copied"
(cd "$scratch/twenty" && sha256sum -- *.bin | sort) > "$scratch/expected"
if [ "$(wc -l < "$scratch/copied")" -ne 20 ] || ! cmp -s "$scratch/copied" "$scratch/expected"; then
  fail "copied digests differ from sha256sum's"
  diff "$scratch/expected" "$scratch/copied"
fi
grep -qx 'saved' "$scratch/out" || fail "not saved through the dialog"
if [ -f "$scratch/twenty/checksums.sha256" ]; then
  (cd "$scratch/twenty" && sha256sum -c --quiet checksums.sha256) || fail "sha256sum -c refuses the saved file"
  [ "$(wc -l < "$scratch/twenty/checksums.sha256")" -eq 20 ] || fail "the saved file has not 20 lines"
fi

echo "== Compare on three equal files"
"$emulator" "$probe" "$program" /compare "$equal\\one.txt" "$equal\\two.txt" "$equal\\three.txt" \
  | tr -d '\r' > "$scratch/out"
cat "$scratch/out"
grep -qx 'windows 1' "$scratch/out" || fail "compare: not one window"
grep -qx 'same: All 3 files are identical' "$scratch/out" || fail "compare: equal files not identical"

echo "$failures failure(s)"
[ $failures -eq 0 ]
