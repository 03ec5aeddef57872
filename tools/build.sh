#!/bin/sh
# Configures and builds one of the builds:
#   native  Linux, the compiler's defaults (GCC)
#   mingw   Windows (MinGW-w64)
#   asan    Linux, every library and test under AddressSanitizer and
#           UndefinedBehaviorSanitizer
#   fuzz    Linux, clang: the libFuzzer targets of tests/fuzz
# The build directory is build/<name>.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$1" in
  native) cmake -S "$ROOT" -B "$ROOT/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
  mingw)  cmake -S "$ROOT" -B "$ROOT/build/mingw" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" >/dev/null ;;
  asan)   cmake -S "$ROOT" -B "$ROOT/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQUANDREL_SANITIZE=ON -DQUANDREL_BUILD_BENCH=OFF >/dev/null ;;
  fuzz)   cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DQUANDREL_BUILD_FUZZERS=ON \
            -DQUANDREL_BUILD_TESTS=OFF -DQUANDREL_BUILD_BENCH=OFF >/dev/null ;;
  *) echo "usage: build.sh native|mingw|asan|fuzz" >&2; exit 2 ;;
esac
cmake --build "$ROOT/build/$1" -- -j"$(nproc)"
