#!/bin/sh
# Builds everything and runs every test: natively, again under the
# sanitizers, the fuzz targets briefly, then the Windows binaries under Wine
# on a private Xvfb display.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
sh "$ROOT/tools/setup.sh"
. "$ROOT/tools/xvfb.sh"

echo "== native build"
sh "$ROOT/tools/build.sh" native
(cd "$ROOT/build/native" && ctest --output-on-failure -j"$(nproc)")

echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
sh "$ROOT/tools/build.sh" asan
(cd "$ROOT/build/asan" && ctest --output-on-failure -j"$(nproc)")

echo "== fuzz targets (libFuzzer, clang), a few seconds each over their seeds"
sh "$ROOT/tools/build.sh" fuzz
(cd "$ROOT/build/fuzz" && ctest --output-on-failure -j"$(nproc)")

echo "== Windows build (MinGW-w64), tests under Wine"
sh "$ROOT/tools/build.sh" mingw
start_private_display
prepare_wine
(cd "$ROOT/build/mingw" && ctest --output-on-failure)
