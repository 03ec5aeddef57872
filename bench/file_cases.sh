#!/bin/sh
# quandrel-cli on one large cached file beside the programs users compare it
# with, in the same run: b3sum (which maps the file and hashes on every core),
# sha256sum, xxhsum, rhash with the four algorithms the window ticks by
# default, and cat (reading alone, the floor for the checksums). Each command
# runs five times, in turns, and keeps its best wall time; the ratio is the
# peer's time over ours (above 1: ours is faster). Peak memory beside them.
#   sh bench/file_cases.sh [MiB]     (default 1024; the file lives in /tmp)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MIB=${1:-1024}
FILE=/tmp/quandrel-bench-$MIB.bin
Q="$ROOT/build/native/cli/quandrel-cli"
ROUNDS=5

for tool in /usr/bin/time b3sum sha256sum xxhsum rhash; do
  command -v $tool >/dev/null || { echo "needs $tool (Debian packages time, b3sum, coreutils, xxhash, rhash)" >&2; exit 1; }
done
[ -n "$QUANDREL_NO_BUILD" ] || sh "$ROOT/tools/build.sh" native >/dev/null
if [ "$(stat -c %s "$FILE" 2>/dev/null)" != "$((MIB * 1048576))" ]; then
  echo "writing $MIB MiB of random bytes to $FILE"
  head -c $((MIB * 1048576)) /dev/urandom >"$FILE"
fi
cat "$FILE" >/dev/null  # read once, so every run below finds it in the cache

TIMES=$(mktemp)
trap 'rm -f "$TIMES" "$TIMES".*' EXIT
# Case i: our command, the peer's label, the peer's command.
set -- \
  "-a blake3|b3sum|b3sum" \
  "-a sha256|sha256sum|sha256sum" \
  "-a xxh3|xxhsum -H3|xxhsum -H3" \
  "-a xxh128|xxhsum -H2|xxhsum -H2" \
  "-a xxh64|xxhsum -H1|xxhsum -H1" \
  "-a crc32c|cat|cat" \
  "-a crc64|cat|cat" \
  "-a md5,sha1,ripemd160,crc32|rhash, same four|rhash --md5 --sha1 --ripemd160 --crc32" \
  "-a ripemd160|rhash --ripemd160|rhash --ripemd160"

run() {  # slot command...: keeps the best wall time and its peak memory in $TIMES.slot
  slot=$1; shift
  /usr/bin/time -f '%e %M' -o "$TIMES" "$@" >/dev/null 2>&1
  read -r secs rss <"$TIMES"
  if [ ! -f "$TIMES.$slot" ] || awk -v a="$secs" -v b="$(cut -d' ' -f1 "$TIMES.$slot")" 'BEGIN { exit !(a < b) }'; then
    echo "$secs $rss" >"$TIMES.$slot"
  fi
}

echo "processor: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq $ROUNDS); do
  i=0
  for case in "$@"; do
    i=$((i + 1))
    ours=${case%%|*} rest=${case#*|} peer=${rest#*|}
    run "q$i" $Q $ours "$FILE"
    run "p$i" $peer "$FILE"
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-32s %7s %9s   %-28s %7s %9s  %6s\n' "quandrel-cli ($MIB MiB cached)" seconds "KiB" peer seconds KiB ratio
i=0
for case in "$@"; do
  i=$((i + 1))
  ours=${case%%|*} rest=${case#*|} label=${rest%%|*}
  read -r qs qm <"$TIMES.q$i"
  read -r ps pm <"$TIMES.p$i"
  printf '%-32s %7s %9s   %-28s %7s %9s  %6s\n' "$ours" "$qs" "$qm" "$label" "$ps" "$pm" \
    "$(awk -v p="$ps" -v q="$qs" 'BEGIN { if (q > 0) printf "%.2f", p / q; else print "-" }')"
done
