#!/bin/sh
# The Windows build of quandrel-cli under Wine, on files whose names are not
# ASCII: given as arguments, found by -r and read back by --check; with
# lists from Windows tools (UTF-16 with a byte-order mark, the ANSI code
# page), names that would lead to another computer or a device, and paths
# past 260 characters.
#   sh tests/cli/cli_unicode_names.sh path/to/wine-run.sh path/to/quandrel-cli.exe
set -u
RUN=$(realpath "$1")
EXE=$(realpath "$2")
export LC_ALL=C.UTF-8
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-cli-unicode.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

NAME='données-日本語-Ωμέγα.txt'
mkdir 'папка'
printf abc >"папка/$NAME"
MD5_ABC=900150983cd24fb0d6963f7d28e17f72

got=$("$RUN" "$EXE" -a md5 "папка/$NAME")
[ "$got" = "$MD5_ABC  папка/$NAME" ] || fail "a Unicode name as argument: $got"

# -r writes the separator the folder was typed with, a backslash when it has
# none. (A line whose name has a backslash may be escaped as coreutils does:
# read the names back unescaped.)
unescaped() { sed '/^\\/{s/^\\//; s/\\\\/\\/g}'; }
mkdir 'папка/sub'
printf abc >'папка/sub/b.txt'
for typed in 'папка' 'папка\' '.\папка' './папка' 'папка/'; do
  case $typed in
    */*) sep=/ ;;
    *) sep='\' ;;
  esac
  want=$(printf '%s  %s\n' "$MD5_ABC" "$typed$NAME" "$MD5_ABC" "${typed}sub${sep}b.txt")
  case $typed in
    *[/\\]) ;;
    *) want=$(printf '%s  %s\n' "$MD5_ABC" "$typed$sep$NAME" "$MD5_ABC" "$typed${sep}sub${sep}b.txt") ;;
  esac
  got=$("$RUN" "$EXE" -a md5 -r "$typed" | unescaped)
  [ "$got" = "$want" ] || fail "-r '$typed': $got"
done

# A link back up is not followed but reported (folders are told apart by
# volume and file index), and the run succeeds.
mkdir -p loop/sub
printf abc >loop/a
ln -s .. loop/sub/up
"$RUN" "$EXE" -a md5 -r loop >out.txt 2>err.txt
status=$?
got=$(unescaped <out.txt)
[ $status = 0 ] && [ "$got" = "$MD5_ABC  loop\\a" ] || fail "-r over a link back up: $status, $got"
grep -q 'up.*: leads back to a folder above it, not followed' err.txt ||
  fail "a link back up is reported: $(cat err.txt)"

# Wildcards in file operands are the program's to expand (quoted here, so
# that the shell leaves them): by name whatever the case, in any folder; a
# pattern that matches nothing stays as given; option values stay as given.
printf 1 >'папка/a.txt'
printf 2 >'папка/B.TXT'
printf 3 >'папка/c.txt'
printf 4 >'папка/d.dat'
got=$("$RUN" "$EXE" -a crc32 'папка/?.txt' | cut -d' ' -f3)
want=$(printf '%s\n' 'папка/a.txt' 'папка/B.TXT' 'папка/c.txt')
[ "$got" = "$want" ] || fail "'папка/?.txt' expanded in name order: $got"
got=$("$RUN" "$EXE" -a crc32 'папка\*.txt' | unescaped | cut -d' ' -f3)
want=$(printf '%s\n' 'папка\a.txt' 'папка\B.TXT' 'папка\c.txt' "папка\\$NAME")
[ "$got" = "$want" ] || fail "'папка\\*.txt' expanded: $got"
"$RUN" "$EXE" 'папка/*.none' >/dev/null 2>err.txt
[ $? = 1 ] && grep -q '\*.none.*: No such file or directory' err.txt ||
  fail "a pattern that matches nothing is named: $(cat err.txt)"
want=$(printf '*' | md5sum | cut -d' ' -f1)
got=$(cd 'папка' && "$RUN" "$EXE" -a md5 --string '*' | cut -d' ' -f1)
[ "$got" = "$want" ] || fail "--string '*' is not expanded: $got"

printf '%s  %s\n' "$MD5_ABC" "папка/$NAME" >list.md5
got=$("$RUN" "$EXE" -c list.md5)
[ "$got" = "папка/$NAME: OK" ] || fail "a Unicode name read back by --check: $got"

# The text's UTF-8 bytes are digested.
want=$(printf 'Ωμέγα' | md5sum | cut -d' ' -f1)
got=$("$RUN" "$EXE" -a md5 --string 'Ωμέγα' | cut -d' ' -f1)
[ "$got" = "$want" ] || fail "--string with Unicode: $got, not $want"

# Names as the user gave them: a backslash separates folders and is not escaped.
mkdir sub
printf abc >sub/a.txt
got=$("$RUN" "$EXE" -a md5 'sub\a.txt')
[ "$got" = "$MD5_ABC  sub\a.txt" ] || fail "a name with a backslash: $got"
"$RUN" "$EXE" -a md5 --tag 'sub\a.txt' >tagged.md5
[ "$(cat tagged.md5)" = "MD5 (sub\a.txt) = $MD5_ABC" ] || fail "a tagged name with a backslash: $(cat tagged.md5)"
"$RUN" "$EXE" -a md5 'sub\a.txt' >backslash.md5
got=$("$RUN" "$EXE" -c backslash.md5)
[ "$got" = "sub\a.txt: OK" ] || fail "a name with a backslash read back: $got"

# A list saved by Notepad: a byte-order mark and CRLF line ends.
printf '\357\273\277%s  %s\r\n%s  %s\r\n' "$MD5_ABC" "папка/$NAME" "$MD5_ABC" 'sub\a.txt' >bom.md5
got=$("$RUN" "$EXE" -c bom.md5)
[ "$got" = "папка/$NAME: OK
sub\a.txt: OK" ] || fail "a list with a byte-order mark: $got"

# Binary output: no carriage returns; exit statuses as on Linux.
"$RUN" "$EXE" -a md5 "папка/$NAME" | od -c | grep -q '\\r' && fail "output has carriage returns"
"$RUN" "$EXE" "папка/missing-ü" >/dev/null 2>err.txt
[ $? = 1 ] || fail "a missing file gives exit status 1"
grep -q "missing-ü: No such file or directory" err.txt || fail "the error names the file: $(cat err.txt)"
"$RUN" "$EXE" -a nosuch >/dev/null 2>&1
[ $? = 2 ] || fail "an unknown algorithm gives exit status 2"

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
