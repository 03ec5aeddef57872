#!/bin/sh
# quandrel-cli beside its peers in the same run: -a sha256 beside sha256sum,
# -a md5,sha1,ripemd160,crc32 beside rhash with the same four, on one large
# cached file and on many small files. Each row is the run with the least
# CPU time (user + system) of three: on a shared machine the wall time also
# counts the waits for a free core.
#   sh bench/cli_bench.sh [MiB] [FILES]     (defaults 1024 and 10000; data in /tmp)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MIB=${1:-1024}
COUNT=${2:-10000}
BIG=/tmp/quandrel-bench-$MIB.bin
SMALL=/tmp/quandrel-cli-bench-$COUNT
Q="$ROOT/build/native/cli/quandrel-cli"

for tool in /usr/bin/time sha256sum rhash; do
  command -v $tool >/dev/null || { echo "needs $tool (Debian packages time, coreutils, rhash)" >&2; exit 1; }
done
sh "$ROOT/tools/build.sh" native >/dev/null
if [ "$(stat -c %s "$BIG" 2>/dev/null)" != "$((MIB * 1048576))" ]; then
  echo "writing $MIB MiB of random bytes to $BIG"
  head -c $((MIB * 1048576)) /dev/urandom >"$BIG"
fi
if [ "$(ls "$SMALL" 2>/dev/null | wc -l)" != "$COUNT" ]; then
  echo "writing $COUNT files of 4 KiB to $SMALL"
  rm -rf "$SMALL"
  mkdir -p "$SMALL"
  head -c $((COUNT * 4096)) /dev/urandom | split -a 5 -d -b 4096 - "$SMALL/f"
fi
cat "$BIG" "$SMALL"/* >/dev/null  # read once, so every run finds the data in the cache

TIMES=/tmp/quandrel-cli-bench.time
trap 'rm -f "$TIMES"' EXIT
best_of_three() {  # command...: prints "wall cpu" of the run with the least CPU time
  best=""
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %U %S' -o "$TIMES" "$@" >/dev/null
    best=$(awk -v b="$best" '{ cpu = $2 + $3; split(b, old, " ");
      if (b == "" || cpu < old[2]) printf "%.2f %.2f", $1, cpu; else print b }' "$TIMES")
  done
  echo "$best"
}

row() {  # label bytes command...
  label=$1 bytes=$2; shift 2
  set -- $(best_of_three "$@")
  printf '%-44s %7s %7s %9s\n' "$label" "$1" "$2" \
    "$(awk -v b="$bytes" -v s="$2" 'BEGIN { if (s > 0) printf "%.0f", b / 1e6 / s; else print "-" }')"
}

header() { printf '%-44s %7s %7s %9s\n' "$1" wall cpu "MB/cpu-s"; }

FOUR=md5,sha1,ripemd160,crc32
BIG_BYTES=$(stat -c %s "$BIG")
header "one $MIB MiB file"
row "quandrel-cli -a sha256" "$BIG_BYTES" "$Q" -a sha256 "$BIG"
row "sha256sum" "$BIG_BYTES" sha256sum "$BIG"
row "quandrel-cli -a $FOUR" "$BIG_BYTES" "$Q" -a $FOUR "$BIG"
row "rhash --md5 --sha1 --ripemd160 --crc32" "$BIG_BYTES" rhash --md5 --sha1 --ripemd160 --crc32 "$BIG"

SMALL_BYTES=$((COUNT * 4096))
echo
header "$COUNT files of 4 KiB"
row "quandrel-cli -a sha256" "$SMALL_BYTES" "$Q" -a sha256 "$SMALL"/*
row "sha256sum" "$SMALL_BYTES" sha256sum "$SMALL"/*
row "quandrel-cli -a $FOUR" "$SMALL_BYTES" "$Q" -a $FOUR "$SMALL"/*
row "rhash --md5 --sha1 --ripemd160 --crc32" "$SMALL_BYTES" rhash --md5 --sha1 --ripemd160 --crc32 "$SMALL"/*
