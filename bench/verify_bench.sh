#!/bin/sh
# The verification window's code path (the engine's list reader and
# VerifyList, through bench/verify_list.cpp) beside `sha256sum -c` on the
# same SHA256SUMS: 1,000 files of 1 MiB, then one file of 1 GiB. Each row is
# the best of three runs by wall time, with the CPU time (user + system) of
# that run; the data is read once first, so every run finds it cached.
#   sh bench/verify_bench.sh [FILES] [MiB]     (defaults 1000 and 1024; data in /tmp)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${1:-1000}
MIB=${2:-1024}
MANY=/tmp/quandrel-verify-bench-$COUNT
BIG=/tmp/quandrel-verify-bench-$MIB
V="$ROOT/build/native/bench/quandrel_verify_list"

for tool in /usr/bin/time sha256sum; do
  command -v $tool >/dev/null || { echo "needs $tool (Debian packages time, coreutils)" >&2; exit 1; }
done
[ -x "$V" ] || cmake --build "$ROOT/build/native" --target quandrel_verify_list >/dev/null
if [ "$(ls "$MANY" 2>/dev/null | wc -l)" != "$((COUNT + 1))" ]; then
  echo "writing $COUNT files of 1 MiB to $MANY"
  rm -rf "$MANY"
  mkdir -p "$MANY"
  head -c $((COUNT * 1048576)) /dev/urandom | split -a 4 -d -b 1048576 - "$MANY/f"
  (cd "$MANY" && sha256sum f* >SHA256SUMS)
fi
if [ "$(stat -c %s "$BIG/big.bin" 2>/dev/null)" != "$((MIB * 1048576))" ]; then
  echo "writing $MIB MiB of random bytes to $BIG/big.bin"
  rm -rf "$BIG"
  mkdir -p "$BIG"
  head -c $((MIB * 1048576)) /dev/urandom >"$BIG/big.bin"
  (cd "$BIG" && sha256sum big.bin >SHA256SUMS)
fi
cat "$MANY"/f* "$BIG/big.bin" >/dev/null

# best NAME FOLDER COMMAND...: the run with the least wall time of three.
best() {
  name=$1; folder=$2; shift 2
  line=$(for _ in 1 2 3; do
    (cd "$folder" && /usr/bin/time -f "%e %U %S" "$@" >/dev/null 2>/tmp/quandrel-verify-bench-time) || true
    tail -1 /tmp/quandrel-verify-bench-time
  done | sort -n | head -1)
  set -- $line
  printf "%-34s %6.2f s wall %6.2f s CPU\n" "$name" "$1" "$(echo "$2 + $3" | bc)"
}

echo "$COUNT files of 1 MiB:"
best "  verification (engine)" "$MANY" "$V" SHA256SUMS
best "  sha256sum -c" "$MANY" sha256sum -c --quiet SHA256SUMS
echo "one file of $MIB MiB:"
best "  verification (engine)" "$BIG" "$V" SHA256SUMS
best "  sha256sum -c" "$BIG" sha256sum -c --quiet SHA256SUMS
