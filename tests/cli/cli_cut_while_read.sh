#!/bin/sh
# A large file cut down while quandrel-cli reads it in place (mapped): the
# program reports a read error for that file and goes on with the next one;
# it never crashes. Natively, and under Wine, where the cut comes from Linux
# (Windows itself refuses to cut a mapped file).
#   sh tests/cli_cut_while_read.sh path/to/quandrel-cli [EMULATOR]
set -u
Q=$1
EMULATOR=${2:-}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quandrel-cut.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
BIG=$WORK/big.bin
head -c $((64 * 1048576)) /dev/zero >"$BIG"
printf abc >"$WORK/abc.txt"
name() { if [ -n "$EMULATOR" ]; then echo "Z:$1"; else echo "$1"; fi; }

# Mapped whatever this system's timing would choose.
export QUANDREL_MAPPED_READS=always
# MD2 is slow enough that the cut comes while the file is being read.
$EMULATOR "$Q" -a md2 "$(name "$BIG")" "$(name "$WORK/abc.txt")" >"$WORK/out" 2>"$WORK/err" &
pid=$!
# Cut as soon as some process has the file mapped.
mapped=no
for _ in $(seq 300); do
  if grep -qs "$BIG" /proc/[0-9]*/maps; then mapped=yes; break; fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
truncate -s 1000000 "$BIG"
wait $pid
status=$?

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ $mapped = yes ] || fail "the file was never mapped"
[ $status -eq 1 ] || fail "exit status $status, not 1"
grep -q "big.bin.*: Input/output error" "$WORK/err" || fail "no read error: $(cat "$WORK/err")"
grep -q "^da853b0d3f88d99b30283a69e6ded6bb " "$WORK/out" || fail "the next file was not digested"
[ $failures -eq 0 ] && echo "a file cut down while mapped is a read error"
exit $failures
