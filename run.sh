#!/bin/sh
# Builds Quandrel for Windows and runs it (under Wine on Linux). An optional
# argument is a file to digest at once (or a folder), several files open the
# file-list window; "/verify FILE", "/folder FOLDER" and "/compare FILES" open
# those windows alone.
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
# The program takes Windows paths: every argument but a switch (/verify,
# /folder, /compare, /install...) is a Linux path turned into Wine's.
for arg in "$@"; do
  shift
  case "$arg" in
    /*/* | [!/]*) set -- "$@" "$(winepath -w "$arg")" ;;
    *) set -- "$@" "$arg" ;;
  esac
done
exec wine "$ROOT/build/mingw/ui/Quandrel.exe" "$@"
