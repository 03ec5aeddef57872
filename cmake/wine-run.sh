#!/bin/sh
# Runs a Windows executable under Wine, quietly and in the project's own prefix.
# test.sh sets WINEPREFIX and DISPLAY; the defaults serve a hand-run ctest.
: "${WINEPREFIX:=$(cd "$(dirname "$0")/.." && pwd)/build/wineprefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
exec wine "$@"
