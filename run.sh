#!/bin/sh
# Builds Quandrel for Windows and runs it (under Wine on Linux). An optional
# argument is a file to digest at once (or a folder); "/verify FILE" and
# "/folder FOLDER" open those windows alone.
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
elif [ $# -eq 2 ] && { [ "$1" = /verify ] || [ "$1" = /folder ]; }; then
  set -- "$1" "$(winepath -w "$2")"
fi
exec wine "$ROOT/build/mingw/ui/Quandrel.exe" "$@"
