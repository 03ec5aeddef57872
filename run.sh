#!/bin/sh
# Builds Quandrel for Windows and runs it (under Wine on Linux). An optional
# argument is a file to digest at once.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
sh "$ROOT/tools/setup.sh"
. "$ROOT/tools/xvfb.sh"
sh "$ROOT/tools/build.sh" mingw
if [ -z "$DISPLAY" ]; then
  echo "No display is set: running on a private Xvfb display."
  start_private_display
fi
prepare_wine
if [ -f "$ROOT/build/mingw/ui/Quandrel.exe" ]; then
  exec wine "$ROOT/build/mingw/ui/Quandrel.exe" "$@"
fi
# Until the window exists, show the engine at work through its tests.
exec wine "$ROOT/build/mingw/tests/engine_tests.exe"
