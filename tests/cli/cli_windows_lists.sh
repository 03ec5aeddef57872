#!/bin/sh
# The Windows build of quandrel-cli under Wine, with lists from Windows tools
# (UTF-16 with a byte-order mark, the ANSI code page), names that would lead
# to another computer or a device, and paths past 260 characters.
#   sh tests/cli/cli_windows_lists.sh path/to/wine-run.sh path/to/quandrel-cli.exe
set -u
RUN=$(realpath "$1")
EXE=$(realpath "$2")
export LC_ALL=C.UTF-8
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-cli-lists.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
MD5_ABC=900150983cd24fb0d6963f7d28e17f72

# A list saved by Windows PowerShell 5 with '>': UTF-16 LE, CRLF.
printf abc >'café.txt'
printf '%s  %s\r\n' "$MD5_ABC" 'café.txt' | iconv -f UTF-8 -t UTF-16 >utf16.md5
got=$("$RUN" "$EXE" -c utf16.md5)
[ "$got" = "café.txt: OK" ] || fail "a UTF-16 list: $got"
# A list in the ANSI code page of older programs (Windows-1252 here: Wine's
# for an English locale): the name that is not UTF-8 is read in it.
printf '%s  caf\351.txt\r\n' "$MD5_ABC" >ansi.md5
got=$("$RUN" "$EXE" -c ansi.md5)
[ "$got" = "café.txt: OK" ] || fail "a list in the ANSI code page: $got"

# Names that lead to another computer, a pipe, a device, a data stream or
# the current drive: each refused with its reason and never opened; the
# good line is checked as ever.
for name in '\\127.0.0.1\share\x' '\\?\UNC\127.0.0.1\share\x' '\\.\pipe\x' 'C:x' \
  'café.txt:stream' 'COM1' 'NUL.txt' '\x.iso' 'café.txt'; do
  printf '%s  %s\n' "$MD5_ABC" "$name"
done >refused.md5
"$RUN" "$EXE" -c refused.md5 >out.txt 2>err.txt
status=$?
[ $status = 1 ] || fail "refused names give exit status 1, not $status"
[ "$(grep -c ': FAILED open or read$' out.txt)" = 8 ] && grep -q '^café.txt: OK$' out.txt ||
  fail "refused names: $(cat out.txt)"
for reason in 'not opened: names a network path' 'not opened: names a device path' \
  'not opened: names a Windows device' 'not opened: names a data stream' \
  'not opened: names a path on the current drive'; do
  grep -q "$reason" err.txt || fail "no '$reason' in: $(cat err.txt)"
done

# Paths past 260 characters: digested, walked and checked, as given and
# from the list's names.
long="$WORK"
for part in aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \
  bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb \
  cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc \
  dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd; do
  long="$long/$part"
done
mkdir -p "$long"
printf abc >"$long/file-with-a-long-path.txt"
windows=$(printf '%s' "Z:$long/file-with-a-long-path.txt" | tr / '\\')
[ ${#windows} -gt 300 ] || fail "the long path is only ${#windows} characters"
got=$("$RUN" "$EXE" -a md5 "$windows")
[ "$got" = "$MD5_ABC  $windows" ] || fail "a path of ${#windows} characters: $got"
"$RUN" "$EXE" -a md5 -r "Z:$WORK/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" >long.md5
grep -q "^$MD5_ABC  .*file-with-a-long-path.txt\$" long.md5 || fail "-r over long paths: $(cat long.md5)"
got=$("$RUN" "$EXE" -c long.md5)
[ "$got" = "$(sed 's/^[0-9a-f]*  //; s/$/: OK/' long.md5)" ] || fail "-c of long paths: $got"

[ $failures = 0 ] && echo "all passed"
[ $failures = 0 ]
