#!/bin/sh
# Builds everything and runs every test: natively, then as Windows binaries
# under Wine on a private Xvfb display.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
sh "$ROOT/tools/setup.sh"
. "$ROOT/tools/xvfb.sh"

echo "== native build"
sh "$ROOT/tools/build.sh" native
(cd "$ROOT/build/native" && ctest --output-on-failure -j"$(nproc)")

echo "== Windows build (MinGW-w64), tests under Wine"
sh "$ROOT/tools/build.sh" mingw
start_private_display
prepare_wine
(cd "$ROOT/build/mingw" && ctest --output-on-failure)
