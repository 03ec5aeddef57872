#!/bin/sh
# Makes the Windows zip with CPack in a scratch folder and checks that it
# holds exactly the expected files, at its top level.
# Usage: package_test.sh CPACK CMAKE BUILD_DIR ZIP_NAME FILE...
set -e
cpack=$1 cmake=$2 build=$3 zip=$4
shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
[ -f "$scratch/$zip" ] || { echo "FAIL: CPack made no $zip"; ls "$scratch"; exit 1; }

listing=$(cd "$scratch" && "$cmake" -E tar tf "$zip" | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$listing" != "$expected" ]; then
  echo "FAIL: $zip holds"
  echo "$listing"
  echo "but should hold exactly"
  echo "$expected"
  exit 1
fi
echo "$zip holds exactly: $(echo "$listing" | tr '\n' ' ')"
