#!/bin/sh
# Throughput of Calculator::Run over one large cached file beside md5sum,
# sha1sum and rhash on the same file in the same run:
# - the four algorithms ticked by default, beside rhash with the same four;
# - all twelve but MD2 together, beside the sum of their single runs (the
#   two-core pass should take well under that sum);
# - the same with the portable block functions forced
#   (QUANDREL_KERNELS=portable), so that the kernels' gain shows;
# and the peak memory, on two file sizes, to show that it does not grow with
# the file.
#   sh bench/file_bench.sh [MiB]     (default 1024; the file lives in /tmp)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MIB=${1:-1024}
FILE=/tmp/quandrel-bench-$MIB.bin
SMALL=/tmp/quandrel-bench-64.bin
TOOL="$ROOT/build/native/bench/quandrel_run_file"

for tool in /usr/bin/time md5sum sha1sum rhash; do
  command -v $tool >/dev/null || { echo "needs $tool (Debian packages time, coreutils, rhash)" >&2; exit 1; }
done
sh "$ROOT/tools/build.sh" native >/dev/null
for entry in "$MIB:$FILE" "64:$SMALL"; do
  n=${entry%%:*} f=${entry#*:}
  if [ "$(stat -c %s "$f" 2>/dev/null)" != "$((n * 1048576))" ]; then
    echo "writing $n MiB of random bytes to $f"
    head -c $((n * 1048576)) /dev/urandom >"$f"
  fi
done
cat "$FILE" >/dev/null  # read once, so every run below finds it in the cache

BYTES=$(stat -c %s "$FILE")
printf '%-44s %9s %9s %12s\n' "command ($MIB MiB file)" seconds MB/s "max RSS KiB"
measure() {  # label, command...
  label=$1; shift
  /usr/bin/time -f '%e %M' -o /tmp/quandrel-bench.time "$@" >/dev/null
  read -r secs rss </tmp/quandrel-bench.time
  printf '%-44s %9s %9s %12s\n' "$label" "$secs" \
    "$(awk -v b="$BYTES" -v s="$secs" 'BEGIN { if (s > 0) printf "%.0f", b / 1e6 / s; else print "-" }')" "$rss"
}
DEFAULT=1010001000010  # MD5, SHA-1, RIPEMD-160, CRC-32
ALL=1111111111111
ALL_BUT_MD2=1111111110111
measure "Run: MD5 SHA-1 RIPEMD-160 CRC-32"     "$TOOL" $DEFAULT "$FILE"
measure "rhash MD5 SHA-1 RIPEMD-160 CRC-32"    rhash --md5 --sha1 --ripemd160 --crc32 "$FILE"
measure "Run: all twelve but MD2"              "$TOOL" $ALL_BUT_MD2 "$FILE"
measure "Run: all thirteen"                    "$TOOL" $ALL "$FILE"
measure "md5sum"                               md5sum "$FILE"
measure "sha1sum"                              sha1sum "$FILE"
measure "rhash MD5 MD4 SHA-1/256/384/512 RIPEMD-160 Tiger CRC-32 ED2K" \
  rhash --md5 --md4 --sha1 --sha256 --sha384 --sha512 --ripemd160 --tiger --crc32 --ed2k "$FILE"
measure "Run, portable: MD5 SHA-1 RIPEMD-160 CRC-32" env QUANDREL_KERNELS=portable "$TOOL" $DEFAULT "$FILE"
measure "Run, portable: all twelve but MD2" env QUANDREL_KERNELS=portable "$TOOL" $ALL_BUT_MD2 "$FILE"

# Each of the twelve alone: their sum is what one core running them one
# after the other would take.
echo
sum=0
for i in 0 1 2 3 4 5 6 7 8 10 11 12; do
  sel=$(printf '%13s' '' | tr ' ' 0 | sed "s/./1/$((i + 1))")
  /usr/bin/time -f '%e' -o /tmp/quandrel-bench.time "$TOOL" "$sel" "$FILE" >/dev/null
  sum=$(awk -v a="$sum" -v b="$(cat /tmp/quandrel-bench.time)" 'BEGIN { print a + b }')
done
echo "sum of the twelve single runs: $sum s"

echo
echo "peak memory of Run with all thirteen (KiB):"
for f in "$SMALL" "$FILE"; do
  /usr/bin/time -f '%M' -o /tmp/quandrel-bench.time "$TOOL" $ALL "$f" >/dev/null
  echo "  $(($(stat -c %s "$f") / 1048576)) MiB file: $(cat /tmp/quandrel-bench.time)"
done
rm -f /tmp/quandrel-bench.time
