#!/bin/sh
# Configures and builds one of the two builds: native (Linux) or mingw (Windows).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$1" in
  native) cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
  mingw)  cmake -S "$ROOT" -B "$ROOT/build/mingw" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" >/dev/null ;;
  *) echo "usage: build.sh native|mingw" >&2; exit 2 ;;
esac
cmake --build "$ROOT/build/$1" -- -j"$(nproc)"
