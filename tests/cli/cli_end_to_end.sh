#!/bin/bash
# quandrel-cli from outside, beside the programs whose formats it shares:
# md5sum and sha256sum (output, --check and its reports, byte for byte),
# rhash (ed2k, tth, whirlpool) and PHP's hash() (every row it knows). A peer
# that is not installed is skipped and says so.
#   bash tests/cli/cli_end_to_end.sh path/to/quandrel-cli
set -u
Q=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-cli-e2e.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export LC_ALL=C.UTF-8
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }
have() { command -v "$1" >/dev/null 2>&1; }
LIST=$("$Q" --list)
computed() { ! printf '%s\n' "$LIST" | grep -q "^$1 .*not in this build"; }
offers_hmac() { printf '%s\n' "$LIST" | grep -q "^$1 .*hmac"; }

# Runs a command; its stdout, stderr and exit status go to files under $1.
# Standard input comes from $INPUT (default: nothing).
capture() {  # out-prefix command...
  local prefix=$1; shift
  "$@" <"${INPUT:-/dev/null}" >"$prefix.out" 2>"$prefix.err"
  echo $? >"$prefix.rc"
}

# The same arguments to a coreutils program and to quandrel-cli -a ALG give
# the same output, the same messages (but for the program's name) and the
# same exit status.
same_as() {  # tool algorithm args...
  local tool=$1 alg=$2; shift 2
  capture theirs "$tool" "$@"
  capture ours "$Q" -a "$alg" "$@"
  sed -i "s/^$tool:/quandrel-cli:/" theirs.err
  for part in out err rc; do
    cmp -s theirs.$part ours.$part || {
      fail "$tool $* ($part differs)"
      diff theirs.$part ours.$part | head -10
    }
  done
}

# Files with awkward names and contents.
printf abc >a
printf '' >empty
head -c 700000 /dev/urandom >big  # several chunks: the pass over all cores
printf 1 >'with space'
printf 2 >'back\slash'
printf 3 >$'new\nline'
printf 4 >$'carriage\rreturn'
printf 5 >"it's"
printf 6 >$'both\\and\nnew'
mkdir dir
NAMES=(a empty big 'with space' 'back\slash' $'new\nline' $'carriage\rreturn' "it's" $'both\\and\nnew')

for pair in md5sum:md5 sha256sum:sha256; do
  tool=${pair%%:*} alg=${pair#*:}
  have "$tool" || { skip "$tool is not installed"; continue; }

  # Digest lines, tagged lines, standard input, missing files, directories.
  same_as "$tool" "$alg" "${NAMES[@]}"
  same_as "$tool" "$alg" --tag "${NAMES[@]}"
  same_as "$tool" "$alg" a missing dir big
  INPUT=big same_as "$tool" "$alg" -
  INPUT=a same_as "$tool" "$alg"
  # Binary and text marks, NUL-terminated lines (names never escaped).
  same_as "$tool" "$alg" -b "${NAMES[@]}"
  same_as "$tool" "$alg" -t "${NAMES[@]}"
  same_as "$tool" "$alg" -z "${NAMES[@]}"
  same_as "$tool" "$alg" -z -b "${NAMES[@]}"
  same_as "$tool" "$alg" --tag -z "${NAMES[@]}"
  same_as "$tool" "$alg" --tag -b a
  INPUT=a same_as "$tool" "$alg" -b
  [ "$(cat big | "$Q" -a "$alg")" = "$(cat big | "$tool")" ] || fail "a pipe to $tool and to us"

  # Each reads the other's output.
  "$tool" "${NAMES[@]}" >theirs.list
  "$tool" --tag "${NAMES[@]}" >theirs.tagged
  "$Q" -a "$alg" "${NAMES[@]}" >ours.list
  "$Q" -a "$alg" --tag "${NAMES[@]}" >ours.tagged
  "$tool" -c ours.list >/dev/null 2>&1 || fail "$tool -c cannot read our list"
  "$tool" -c ours.tagged >/dev/null 2>&1 || fail "$tool -c cannot read our tagged list"
  same_as "$tool" "$alg" -c theirs.list
  same_as "$tool" "$alg" -c theirs.tagged

  # Reports: mismatches, missing files, directories, bad lines, CRLF.
  "$tool" a big 'with space' $'new\nline' >check.list
  sed -i '1s/^./0/; 1s/^0/f/' check.list
  hex=$("$tool" a | cut -d' ' -f1)
  {
    echo "$hex  missing"
    echo "$hex  dir"
    echo "not a checksum line"
    echo
    echo "# a comment"
    printf '%s  a\r\n' "$hex"
    echo "$hex *a"
    echo "$hex  nothere"
    echo "${hex}00  a"
  } >>check.list
  for options in "" --quiet --status --ignore-missing --strict "--quiet --ignore-missing" \
      "--status --strict" --warn; do
    same_as "$tool" "$alg" -c $options check.list
  done
  INPUT=check.list same_as "$tool" "$alg" -c -
  INPUT=check.list same_as "$tool" "$alg" -c
  echo "$hex  missing" >only-missing.list
  same_as "$tool" "$alg" -c --ignore-missing only-missing.list
  echo "junk" >junk.list
  same_as "$tool" "$alg" -c junk.list
  : >empty.list
  same_as "$tool" "$alg" -c empty.list
  same_as "$tool" "$alg" -c no-such.list
  same_as "$tool" "$alg" -c theirs.list junk.list check.list
done

# Many small files go to every core, a large one among them takes its own
# pass: the lines and messages still come in argument order.
mkdir many
for i in $(seq 100 399); do printf '%s' "$i" >"many/$i"; done
cp big many/250
if have sha256sum; then
  same_as sha256sum sha256 many/* missing many/1* dir a
  # Their check: reports in list order around mismatches, gaps and a large file.
  hexa=$(sha256sum a | cut -d' ' -f1)
  { sha256sum many/1*; echo "$hexa  missing"; echo "$hexa  dir"
    sha256sum many/2* | sed '5s/^./0/; 5s/^0/f/'; sha256sum many/3* a; } >many.list
  for options in "" --quiet --ignore-missing; do same_as sha256sum sha256 -c $options many.list; done
else
  skip "sha256sum is not installed"
fi

# The algorithm of GNU lines: from -a, else the list's name, else its length.
sha256sum a >list.sha256
md5sum a >list.md5
sha384sum a >list.unnamed
cp list.md5 md5sums.txt
for list in list.sha256 list.md5 list.unnamed md5sums.txt; do
  [ "$("$Q" -c "$list" 2>&1)" = "a: OK" ] || fail "-c $list: algorithm not found"
done
"$Q" -c -a md5,sha1 list.md5 >/dev/null 2>&1 || fail "-a with several names picks by length"
# Without -a or a telling name, the digest's length: each tool's own output
# checks, from a file and from standard input, and the program's own too.
for tool in md5sum sha1sum sha256sum sha384sum sha512sum; do
  have "$tool" || { skip "$tool is not installed"; continue; }
  "$tool" a big >plain.list
  [ "$("$Q" -c plain.list 2>&1)" = $'a: OK\nbig: OK' ] || fail "$tool output, checked from a file"
  [ "$("$tool" a big | "$Q" -c 2>&1)" = $'a: OK\nbig: OK' ] || fail "$tool output through a pipe"
  [ "$("$tool" -b a | "$Q" -c - 2>&1)" = "a: OK" ] || fail "$tool -b output through a pipe"
done
"$Q" a big >ours.plain
[ "$("$Q" -c ours.plain 2>&1)" = $'a: OK\nbig: OK' ] || fail "our own output checks"
"$Q" -c <ours.plain >/dev/null 2>&1 || fail "our own output checks from standard input"
"$Q" -b -a sha1 a >ours.binary
[ "$("$Q" -c ours.binary 2>&1)" = "a: OK" ] || fail "our binary-mode output checks"
crc=$("$Q" -a crc32 a | cut -d' ' -f1)
echo "$crc  a" >crc.list
[ "$("$Q" -c crc.list 2>&1)" = "a: OK" ] || fail "8 hex digits are a CRC-32"

# A length the rule does not decide: named with the list and line, unless --status.
{ echo "# tiger"; "$Q" -a tiger a; "$Q" a; } >unnamed.list
capture ours "$Q" -c unnamed.list
[ "$(cat ours.rc)" = 1 ] && grep -q '^quandrel-cli: unnamed.list: 2: .*tiger.*name the algorithm with -a' ours.err ||
  fail "an undecidable GNU line is an error: $(cat ours.err)"
capture ours "$Q" -c --status unnamed.list
[ "$(cat ours.rc)" = 1 ] && [ ! -s ours.out ] && [ ! -s ours.err ] ||
  fail "--status prints nothing for an undecidable line: $(cat ours.out ours.err)"
"$Q" -c -a tiger unnamed.list >/dev/null 2>&1 || fail "-a decides an undecidable line"

# -c -z reads the NUL-terminated lines -z writes.
"$Q" -z "${NAMES[@]}" >zero.list
capture ours "$Q" -c -z zero.list
[ "$(cat ours.rc)" = 0 ] && [ "$(grep -c ': OK$' ours.out)" = 9 ] || fail "-c -z: $(cat ours.err)"

# A list saved with a byte-order mark and CRLF line ends (Notepad).
{ printf '\357\273\277'; sha256sum a big | sed 's/$/\r/'; } >bom.list
[ "$("$Q" -c bom.list 2>&1)" = $'a: OK\nbig: OK' ] || fail "a list with a byte-order mark"

# .sfv files: "NAME CRC32", comments after ';'.
printf '; made by hand\r\na %s\r\nbig %s\r\n' "$(echo "$crc" | tr a-f A-F)" \
  "$("$Q" -a crc32 big | cut -d' ' -f1)" >files.sfv
[ "$("$Q" -c files.sfv 2>&1)" = $'a: OK\nbig: OK' ] || fail ".sfv lists"
if have rhash; then
  rhash --sfv a big >rhash.sfv 2>/dev/null
  [ "$("$Q" -c rhash.sfv 2>&1)" = $'a: OK\nbig: OK' ] || fail "rhash's .sfv list"
fi

# Several algorithms: one tagged line each, read back in one pass.
"$Q" -a all "${NAMES[@]}" >all.tagged
[ "$(wc -l <all.tagged)" -gt 9 ] || fail "-a all writes a line per algorithm"
"$Q" -c --quiet all.tagged || fail "-a all output does not check"
sed -i '2s/= ./= 0/; 2s/= 00/= 11/' all.tagged
capture ours "$Q" -c --quiet all.tagged
[ "$(cat ours.rc)" = 1 ] && [ "$(wc -l <ours.out)" = 1 ] || fail "one changed line, one FAILED"

# HMAC lists carry HMAC- tags and check only with the key.
"$Q" --hmac "a key" -a md5,sha1 a big >hmac.tagged
grep -q '^HMAC-MD5 (a) = ' hmac.tagged || fail "HMAC tags"
"$Q" -c --quiet --hmac "a key" hmac.tagged || fail "an HMAC list checks with its key"
"$Q" -c --status --hmac "another key" hmac.tagged && fail "an HMAC list checks with another key"
capture ours "$Q" -c hmac.tagged
[ "$(cat ours.rc)" = 1 ] && grep -q 'checked with their key' ours.err ||
  fail "an HMAC list without a key is an error"
# With a key, plain tagged lines stay plain digests; HMAC- lines take the key.
"$Q" --tag -a md5,sha256 a >plain.tagged
[ "$("$Q" -c --hmac "a key" plain.tagged 2>&1)" = $'a: OK\na: OK' ] ||
  fail "-c --hmac with plain tagged lines"
cat plain.tagged hmac.tagged >mixed.tagged
"$Q" -c --quiet --hmac "a key" mixed.tagged || fail "-c --hmac with plain and HMAC lines"

# Recursion in name order, regular files only: special files are reported
# and left out without failing; links to folders inside the tree are
# followed once, never back up the path nor into a folder already walked;
# a link leading out of the tree is reported and left out, unless -L
# follows it (as find -L does).
mkdir -p tree/b/c tree/d outside
printf 1 >tree/a; printf 2 >tree/b/x; printf 3 >tree/b/c/y; printf 4 >tree/d/z; printf 5 >tree/e
printf 6 >outside/o
ln -s "$WORK/tree/b" tree/link-to-b
ln -s ../.. tree/b/c/up
ln -s ../outside tree/c-out
mkfifo tree/fifo
ln -s fifo tree/link-to-fifo
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('tree/sock')" ||
  fail "no unix socket for the -r test"
(cd tree && sha256sum a b/c/y b/x d/z e | sed 's,  ,  tree/,') >expected.tree
cat >expected.tree.err <<'END'
quandrel-cli: tree/b/c/up: leads back to a folder above it, not followed
quandrel-cli: tree/c-out: leads outside the folder, not followed
quandrel-cli: tree/fifo: not a regular file, skipped
quandrel-cli: tree/link-to-b: leads to a folder already walked, not followed
quandrel-cli: tree/link-to-fifo: not a regular file, skipped
quandrel-cli: tree/sock: not a regular file, skipped
END
timeout 20 "$Q" -r tree >ours.tree 2>ours.tree.err
rc=$?
[ $rc = 0 ] || fail "-r over special files and links: exit status $rc"
cmp -s expected.tree ours.tree || { fail "-r"; diff expected.tree ours.tree; }
cmp -s expected.tree.err ours.tree.err || { fail "-r messages"; diff expected.tree.err ours.tree.err; }
(cd tree && sha256sum a b/c/y b/x c-out/o d/z e | sed 's,  ,  tree/,') >expected.tree-L
timeout 20 "$Q" -r -L tree >ours.tree-L 2>/dev/null
cmp -s expected.tree-L ours.tree-L || { fail "-r -L"; diff expected.tree-L ours.tree-L; }
# A folder that cannot be listed is reported, and the rest is walked.
if [ "$(id -u)" != 0 ]; then
  mkdir -p locked/in && printf 7 >locked/in/f && printf 8 >locked/g && chmod 000 locked/in
  capture ours "$Q" -r locked
  chmod 755 locked/in
  [ "$(cat ours.rc)" = 1 ] && grep -q "^quandrel-cli: locked/in: Permission denied$" ours.err &&
    grep -q '  locked/g$' ours.out || fail "-r reports a folder it cannot list"
fi
# A FIFO named on the command line is read, as sha256sum does.
timeout 20 sh -c 'printf abc >tree/fifo' &
[ "$(timeout 20 "$Q" -a md5 tree/fifo)" = "900150983cd24fb0d6963f7d28e17f72  tree/fifo" ] ||
  fail "a FIFO named as an operand is read"
wait
# Each file's lines leave before the next file is read: the run waits on a
# FIFO named after a file, and the file's line is already out.
mkfifo stalled
"$Q" -a md5 a stalled >early.out 2>/dev/null &
for _ in $(seq 100); do [ -s early.out ] && break; sleep 0.1; done
grep -q '  a$' early.out || fail "a line waits in a buffer while the next file blocks"
timeout 20 sh -c ': >stalled'
wait
capture ours "$Q" tree a
[ "$(cat ours.rc)" = 1 ] && grep -q '^quandrel-cli: tree: Is a directory$' ours.err &&
  grep -q '  a$' ours.out || fail "a directory without -r is reported and the rest goes on"

# Text, hex, HMAC; usage errors.
expect_status() {  # status args...
  local want=$1; shift
  "$Q" "$@" >/dev/null 2>&1; local got=$?
  [ "$got" = "$want" ] || fail "exit status $got, not $want: $*"
}
expect_status 0 --string abc
expect_status 0 --hex '61 62 63'
expect_status 2 --hex 616
expect_status 2 --hex 6g
expect_status 2 -a nosuch a
expect_status 2 --nosuch
expect_status 2 --hmac key -a crc32 a
expect_status 2 --quiet a
expect_status 2 --string abc a
expect_status 2 --text=abc a
expect_status 2 -c -b list.sha256
expect_status 2 --tag -t a
expect_status 1 missing
expect_status 0 --list
[ "$("$Q" -a md5 --string abc)" = '900150983cd24fb0d6963f7d28e17f72  "abc"' ] || fail "--string"
[ "$("$Q" -a md5 --hex '6162 63')" = "$("$Q" -a md5 --string abc | cut -d' ' -f1)  0x616263" ] ||
  fail "--hex"
"$Q" --hex 61x2 2>&1 | grep -q "'x' at position 3" || fail "--hex names the bad digit"

# The two CRC-16 rows: their published check values over "123456789".
for entry in crc16:bb3d crc16-ccitt:29b1; do
  name=${entry%%:*} want=${entry#*:}
  if ! computed "$name"; then skip "$name is not computed by this build"; continue; fi
  got=$("$Q" -a "$name" --string 123456789 | cut -d' ' -f1)
  [ "$got" = "$want" ] || fail "$name check value: $got, not $want"
done

# eDonkey: data of exactly one chunk is its plain MD4, with no empty chunk after it.
head -c 9728000 /dev/zero >one-chunk
[ "$("$Q" -a ed2k one-chunk)" = "$("$Q" -a md4 one-chunk)" ] || fail "ed2k of exactly one chunk"

# rhash: eDonkey, the Tiger tree hash and Whirlpool.
if have rhash; then
  for name in ed2k tth whirlpool; do
    if ! computed "$name"; then skip "$name is not computed by this build"; continue; fi
    rhash -p "%x{$name}  %p\n" a empty big >theirs.rhash
    "$Q" -a "$name" a empty big >ours.rhash
    cmp -s theirs.rhash ours.rhash || { fail "$name beside rhash"; diff theirs.rhash ours.rhash; }
  done
else
  skip "rhash is not installed"
fi

# PHP's hash(): every row it knows, plain and HMAC, as tagged lines from one
# run of each program.
if have php; then
  PHP_NAMES="md5:md5 md4:md4 sha1:sha1 sha256:sha256 sha384:sha384 sha512:sha512
    ripemd160:ripemd160 tiger:tiger192,3 md2:md2 adler32:adler32 crc32:crc32b
    ripemd128:ripemd128 ripemd256:ripemd256 ripemd320:ripemd320 whirlpool:whirlpool"
  # The newer rows, as far as this PHP knows them.
  php_algos=" $(php -r 'echo implode(" ", hash_algos());') "
  for entry in sha224:sha224 sha512-224:sha512/224 sha512-256:sha512/256 sha3-224:sha3-224 \
      sha3-256:sha3-256 sha3-384:sha3-384 sha3-512:sha3-512 xxh3:xxh3 xxh128:xxh128 \
      xxh64:xxh64 crc32c:crc32c; do
    case $php_algos in
      *" ${entry#*:} "*) PHP_NAMES="$PHP_NAMES $entry" ;;
      *) skip "PHP's hash() does not know ${entry#*:}" ;;
    esac
  done
  for passes in 3 4 5; do
    for bits in 128 160 192 224 256; do PHP_NAMES="$PHP_NAMES haval$bits-$passes:haval$bits,$passes"; done
  done
  plain="" hmac=""
  for entry in $PHP_NAMES; do
    name=${entry%%:*}
    if ! computed "$name"; then skip "$name is not computed by this build"; continue; fi
    plain="$plain $entry"
    if offers_hmac "$name"; then hmac="$hmac $entry"; fi
  done
  php_lines() {  # key ("" for plain digests) ours:php...
    php -r '$key = $argv[1]; $pairs = array_slice($argv, 2);
      foreach (["a", "empty", "big"] as $file) {
        $data = file_get_contents($file);
        foreach ($pairs as $pair) {
          [$ours, $theirs] = explode(":", $pair);
          $tag = ($key === "" ? "" : "HMAC-") . strtoupper($ours);
          $hex = $key === "" ? hash($theirs, $data) : hash_hmac($theirs, $data, $key);
          echo "$tag ($file) = $hex\n";
        }
      }' -- "$@"
  }
  names() { for entry in "$@"; do printf '%s,' "${entry%%:*}"; done | sed 's/,$//'; }
  php_lines "" $plain >theirs.php
  "$Q" --tag -a "$(names $plain)" a empty big >ours.php
  cmp -s theirs.php ours.php || { fail "beside PHP's hash()"; diff theirs.php ours.php | head; }
  php_lines "a key" $hmac >theirs.php
  "$Q" --tag --hmac "a key" -a "$(names $hmac)" a empty big >ours.php
  cmp -s theirs.php ours.php || { fail "beside PHP's hash_hmac()"; diff theirs.php ours.php | head; }
else
  skip "php is not installed"
fi

# The newer algorithms beside the tools that write them: the same lines, and
# --check of each tool's own lists, named by their extension, by -a, or by
# their tags.
checks_ok() {  # what list [options...]
  local what=$1 list=$2; shift 2
  local got
  got=$("$Q" -c "$@" "$list" 2>&1)
  [ "$got" = $'a: OK\nempty: OK\nbig: OK' ] || fail "-c $* of $what: $got"
}
same_lines() {  # what theirs-command... -- ours-arguments...
  local what=$1; shift
  local theirs=()
  while [ "$1" != -- ]; do theirs+=("$1"); shift; done
  shift
  "${theirs[@]}" a empty big >theirs.new 2>/dev/null  # xxhsum shows progress there
  "$Q" "$@" a empty big >ours.new
  cmp -s theirs.new ours.new || { fail "$what"; diff theirs.new ours.new | head -6; }
}
if have b3sum; then
  same_lines "beside b3sum" b3sum -- -a blake3
  b3sum a empty big >list.b3
  cp list.b3 list.blake3 && cp list.b3 B3SUMS && cp list.b3 list.unnamed
  for list in list.b3 list.blake3 B3SUMS; do checks_ok "b3sum's $list" "$list"; done
  checks_ok "b3sum's list" list.unnamed -a b3
  # Without a name, 64 hex digits are SHA-256's: every line fails.
  "$Q" -c list.unnamed >/dev/null 2>&1 && fail "b3sum's unnamed list checked as BLAKE3"
else
  skip "b3sum is not installed"
fi
if have b2sum; then
  same_lines "beside b2sum" b2sum -- -a blake2b
  same_lines "beside b2sum --tag" b2sum --tag -- -a b2 --tag
  b2sum a empty big >list.b2
  cp list.b2 list.blake2b && cp list.b2 B2SUMS && cp list.b2 list.unnamed
  for list in list.b2 list.blake2b B2SUMS; do checks_ok "b2sum's $list" "$list"; done
  checks_ok "b2sum's list" list.unnamed -a blake2b
  b2sum --tag a empty big >tagged.list
  checks_ok "b2sum --tag" tagged.list
  # Other lengths: BLAKE2b of that length, not a cut BLAKE2b-512.
  b2sum -l 256 a empty big >B2SUMS
  checks_ok "b2sum -l 256's B2SUMS" B2SUMS
  b2sum -l 256 --tag a empty big >tagged.list
  checks_ok "b2sum -l 256 --tag" tagged.list
  same_lines "beside b2sum -l 160 --tag" b2sum -l 160 --tag -- -a blake2b-160
  if cksum -a blake2b -l 256 /dev/null >/dev/null 2>&1; then
    cksum -a blake2b -l 256 a empty big >tagged.list
    checks_ok "cksum -a blake2b -l 256" tagged.list
  fi
else
  skip "b2sum is not installed"
fi
if have xxhsum; then
  same_lines "beside xxhsum -H1" xxhsum -H1 -- -a xxh64
  same_lines "beside xxhsum -H2" xxhsum -H2 -- -a xxh128
  same_lines "beside xxhsum -H3" xxhsum -H3 -- -a xxh3 --tag
  # Plain -a xxh3 writes what xxhsum -H3 writes, so xxhsum -c takes it for XXH3.
  same_lines "beside xxhsum -H3, plain" xxhsum -H3 -- -a xxh3
  same_lines "beside xxhsum -H0" xxhsum -H0 -- -a xxh32
  for name in xxh3 xxh32 xxh64 xxh128; do
    "$Q" -a "$name" a empty big >ours.list
    [ "$(xxhsum -c ours.list 2>&1 | grep -c ': OK$')" = 3 ] || fail "xxhsum -c of our -a $name"
  done
  xxhsum -H0 a empty big >list.xxh32
  checks_ok "xxhsum -H0" list.xxh32
  printf 'XXH3_%s  a\n' "$(xxhsum -H3 a | sed 's/.* = //')" >prefixed.list
  [ "$("$Q" -c prefixed.list)" = "a: OK" ] || fail "-c of xxhsum 0.8.2's XXH3_ lines"
  xxhsum --little-endian --tag -H1 a empty big >tagged.list
  checks_ok "xxhsum --little-endian --tag -H1" tagged.list
  for bits in 1:xxh64 2:xxh128 3:xxh3; do
    h=${bits%%:*} name=${bits#*:}
    same_lines "beside xxhsum --tag -H$h" xxhsum --tag -H$h -- -a "$name" --tag
    xxhsum --tag -H$h a empty big >tagged.list
    checks_ok "xxhsum --tag -H$h" tagged.list
    xxhsum -H$h a empty big >"list.$name"
    checks_ok "xxhsum -H$h" "list.$name"
    cp "list.$name" list.unnamed
    checks_ok "xxhsum -H$h" list.unnamed -a "$name"
  done
else
  skip "xxhsum is not installed"
fi
# cksum -a (coreutils 9.1) writes tagged lines; --untagged ones take the extension.
if have cksum && cksum -a sha224 /dev/null >/dev/null 2>&1; then
  for alg in sha224 blake2b; do
    same_lines "beside cksum -a $alg" cksum -a "$alg" -- -a "$alg" --tag
    cksum -a "$alg" a empty big >tagged.list
    checks_ok "cksum -a $alg" tagged.list
    cksum -a "$alg" --untagged a empty big >"list.$alg"
    checks_ok "cksum -a $alg --untagged" "list.$alg"
  done
else
  skip "cksum -a is not available (coreutils before 9.0)"
fi
# openssl dgst writes the tags of OpenSSL 3.
if have openssl; then
  for alg in sha224 sha512-224 sha512-256 sha3-256 sha3-512 blake2b512 blake2s256; do
    if ! openssl dgst "-$alg" /dev/null >/dev/null 2>&1; then
      skip "openssl dgst -$alg is not available"
      continue
    fi
    openssl dgst "-$alg" a empty big >tagged.list
    checks_ok "openssl dgst -$alg" tagged.list
  done
  # RIPEMD-160, as OpenSSL 3 names it.
  if openssl dgst -ripemd160 /dev/null >/dev/null 2>&1; then
    openssl dgst -ripemd160 a empty big >tagged.list
    checks_ok "openssl dgst -ripemd160" tagged.list
  fi
else
  skip "openssl is not installed"
fi
# sha3sum-style GNU lines, named by their extension.
if have php; then
  for bits in 224 256 384 512; do
    php -r 'foreach (["a", "empty", "big"] as $f) echo hash($argv[1], file_get_contents($f)), "  $f\n";' \
      -- "sha3-$bits" >"list.sha3-$bits"
    checks_ok "SHA3-$bits GNU lines" "list.sha3-$bits"
    cp "list.sha3-$bits" "SHA3-${bits}SUMS"
    checks_ok "SHA3-$bits GNU lines" "SHA3-${bits}SUMS"
  done
fi

# Names the lines must give back exactly, or else they change nothing: a
# name starting with ';' (an .sfv comment), one ending in a blank, one with a
# line break that would forge a second entry. Each checks OK, and FAILED once
# its own file changes.
mkdir names && cd names || exit 1
printf 1 >';notes.txt'
printf 2 >'blank '
printf 3 >blank
forged=$(printf 3 | sha256sum | cut -d' ' -f1)
printf 4 >$'x\n'"$forged  blank"
"$Q" ';notes.txt' 'blank ' $'x\n'"$forged  blank" >list
"$Q" -a crc32 ';notes.txt' 'blank ' >list.crc32
for l in list list.crc32; do
  got=$("$Q" -c "$l" 2>&1)
  [ "$(printf '%s\n' "$got" | grep -c ': OK$')" = "$(grep -c . "$l")" ] &&
    ! printf '%s\n' "$got" | grep -q '^blank: ' || fail "names read back from $l: $got"
done
printf changed >';notes.txt'; printf changed >'blank '; printf changed >$'x\n'"$forged  blank"
[ "$("$Q" -c list 2>/dev/null | grep -c ': FAILED$')" = 3 ] || fail "changed files behind awkward names"
cd .. || exit 1

# -c checks each line as it reads it: a slowly piped list gets its first
# result before the list ends.
(cat list.b3 2>/dev/null | head -0; printf '%s  a\n' "$(sha256sum a | cut -c1-64)"; sleep 4
 printf '%s  empty\n' "$(sha256sum empty | cut -c1-64)") | "$Q" -c >slow.out &
for _ in $(seq 30); do [ -s slow.out ] && break; sleep 0.1; done
[ "$(cat slow.out)" = "a: OK" ] || fail "-c waits for the whole list: '$(cat slow.out)'"
wait
[ "$(cat slow.out)" = $'a: OK\nempty: OK' ] || fail "-c of a slow list: $(cat slow.out)"

# --status says nothing, even when --ignore-missing finds no file (the exit
# status says it).
printf '%s  gone\n' "$(sha256sum a | cut -c1-64)" >missing.list
capture ours "$Q" -c --status --ignore-missing missing.list
[ "$(cat ours.rc)" = 1 ] && [ ! -s ours.out ] && [ ! -s ours.err ] ||
  fail "--status --ignore-missing printed: $(cat ours.out ours.err)"

# Lists written by Windows tools: UTF-16 with a byte-order mark (PowerShell 5's
# '>'); a comment holding a NUL; an algorithm the program lacks is named.
sha256sum a | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16 >utf16.list
[ "$("$Q" -c utf16.list 2>&1)" = "a: OK" ] || fail "-c of a UTF-16 list"
{ printf '# made\0by hand\n'; sha256sum a; } >nul-comment.list
[ "$("$Q" -c --strict nul-comment.list 2>&1)" = "a: OK" ] || fail "a comment holding a NUL"
printf 'SM3 (a) = %064d\n' 0 >sm3.list
capture ours "$Q" -c sm3.list
grep -q "^quandrel-cli: sm3.list: 1: unsupported algorithm SM3$" ours.err ||
  fail "an unsupported algorithm: $(cat ours.err)"

if [ $failures -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all passed"
