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
# The program takes Windows paths; switches such as /install pass unchanged.
if [ $# -eq 1 ]; then
  case "$1" in
    /*/* | [!/]*) set -- "$(winepath -w "$1")" ;;
  esac
fi
exec wine "$ROOT/build/mingw/ui/Quandrel.exe" "$@"
