#!/bin/sh
# Checking lists of many files, beside sha256sum -c, in the same run:
# 10,000 files of 4 KiB and 100 files of 10 MiB (SHA256SUMS, cached), with
# `quandrel-cli -c` and the window's code path (the engine's list reader and
# VerifyList, through bench/verify_list.cpp); for the large files also a
# BLAKE3 list beside b3sum -c, where one file takes every core. Each command
# runs ROUNDS times, in turns, and keeps its best wall time with the CPU time
# (user + system) and the peak memory of that run; the ratio is sha256sum's
# (b3sum's) wall time over ours. On shared cores the wall times say little
# beside the load average: a run can use only the cores others leave.
# Earlier builds of ours go beside with BEFORE_CLI and BEFORE_VERIFY (paths to
# a quandrel-cli and a quandrel_verify_list built from another commit).
#   [BEFORE_CLI=...] [BEFORE_VERIFY=...] [ROUNDS=5] sh bench/check_cases.sh
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
Q="$ROOT/build/native/cli/quandrel-cli"
V="$ROOT/build/native/bench/quandrel_verify_list"
ROUNDS=${ROUNDS:-5}
SMALL=/tmp/quandrel-check-4k
LARGE=/tmp/quandrel-check-10m

for tool in /usr/bin/time sha256sum; do
  command -v $tool >/dev/null || { echo "needs $tool (Debian packages time, coreutils)" >&2; exit 1; }
done
[ -n "$QUANDREL_NO_BUILD" ] || cmake --build "$ROOT/build/native" --target quandrel-cli quandrel_verify_list >/dev/null

# files FOLDER COUNT BYTES: COUNT random files of BYTES bytes and their lists.
files() {
  if [ "$(ls "$1" 2>/dev/null | grep -c '^f')" != "$2" ] || [ ! -s "$1/B3SUMS" ]; then
    echo "writing $2 files of $3 bytes to $1"
    rm -rf "$1"
    mkdir -p "$1"
    head -c $(($2 * $3)) /dev/urandom | split -a 5 -d -b "$3" - "$1/f"
    (cd "$1" && sha256sum f* >SHA256SUMS)
    if command -v b3sum >/dev/null; then (cd "$1" && b3sum f* >B3SUMS); else : >"$1/B3SUMS"; fi
  fi
  cat "$1"/f* >/dev/null  # cached for every run below
}
files "$SMALL" 10000 4096
files "$LARGE" 100 10485760

TIMES=$(mktemp)
trap 'rm -f "$TIMES" "$TIMES".*' EXIT
# Case: slot|label|folder|command. Every command must find all its files OK.
set -- "s1|quandrel-cli -c|$SMALL|$Q -c SHA256SUMS"
[ -n "$BEFORE_CLI" ] && set -- "$@" "s2|quandrel-cli -c, before|$SMALL|$BEFORE_CLI -c SHA256SUMS"
set -- "$@" "s3|window's verification|$SMALL|$V SHA256SUMS"
[ -n "$BEFORE_VERIFY" ] && set -- "$@" "s4|window's verification, before|$SMALL|$BEFORE_VERIFY SHA256SUMS"
set -- "$@" "s5|sha256sum -c|$SMALL|sha256sum -c SHA256SUMS"
set -- "$@" "l1|quandrel-cli -c|$LARGE|$Q -c SHA256SUMS"
[ -n "$BEFORE_CLI" ] && set -- "$@" "l2|quandrel-cli -c, before|$LARGE|$BEFORE_CLI -c SHA256SUMS"
set -- "$@" "l3|window's verification|$LARGE|$V SHA256SUMS"
[ -n "$BEFORE_VERIFY" ] && set -- "$@" "l4|window's verification, before|$LARGE|$BEFORE_VERIFY SHA256SUMS"
set -- "$@" "l5|sha256sum -c|$LARGE|sha256sum -c SHA256SUMS"
if [ -s "$LARGE/B3SUMS" ]; then
  set -- "$@" "b1|quandrel-cli -c (BLAKE3)|$LARGE|$Q -c B3SUMS"
  [ -n "$BEFORE_CLI" ] && set -- "$@" "b2|quandrel-cli -c (BLAKE3), before|$LARGE|$BEFORE_CLI -c B3SUMS"
  set -- "$@" "b5|b3sum -c|$LARGE|b3sum -c B3SUMS"
fi

run() {  # slot folder command...: keeps the best wall time, its CPU time and peak memory
  slot=$1 folder=$2; shift 2
  (cd "$folder" && /usr/bin/time -f '%e %U %S %M' -o "$TIMES" "$@" >/dev/null 2>"$TIMES.err") ||
    { echo "failed: $* in $folder" >&2; cat "$TIMES.err" >&2; exit 1; }
  read -r secs user system rss <"$TIMES"
  if [ ! -f "$TIMES.$slot" ] || awk -v a="$secs" -v b="$(cut -d' ' -f1 "$TIMES.$slot")" 'BEGIN { exit !(a < b) }'; then
    echo "$secs $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') $rss" >"$TIMES.$slot"
  fi
}

echo "processor: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$ROUNDS"); do
  for case in "$@"; do
    slot=${case%%|*} rest=${case#*|}; rest=${rest#*|}
    folder=${rest%%|*} command=${rest#*|}
    run "$slot" "$folder" $command
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-40s %8s %8s %9s %7s\n' "best of $ROUNDS, cached" "wall s" "CPU s" "peak KiB" ratio
for case in "$@"; do
  slot=${case%%|*} rest=${case#*|}; label=${rest%%|*}
  group=$(echo "$slot" | cut -c1)
  case $group in s) set_name="10,000 x 4 KiB, SHA-256" ;; l) set_name="100 x 10 MiB, SHA-256" ;; b) set_name="100 x 10 MiB, BLAKE3" ;; esac
  [ "$group" = "$last" ] || { echo "$set_name"; last=$group; }
  read -r secs cpu rss <"$TIMES.$slot"
  read -r peer _ <"$TIMES.${group}5"
  printf '  %-38s %8s %8s %9s %7s\n' "$label" "$secs" "$cpu" "$rss" \
    "$(awk -v p="$peer" -v q="$secs" 'BEGIN { if (q > 0) printf "%.2f", p / q; else print "-" }')"
done
