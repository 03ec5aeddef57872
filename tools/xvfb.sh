# Sourced by the run and test scripts: starts a private Xvfb display for Wine
# (as large as a 250% laptop screen, so that every window fits at every scale),
# stopped again when the calling script exits.
start_private_display() {
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 $XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
    # Another run may have taken the same number at the same moment.
    kill -0 $XVFB_PID 2>/dev/null || continue
    export DISPLAY=":$n"
    trap 'kill $XVFB_PID 2>/dev/null' EXIT INT TERM
    return 0
  done
  echo "no free X display number" >&2
  return 1
}

# The project's own Wine prefix, created on first use.
prepare_wine() {
  export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
  fi
  # Wine's own Marlett draws the caption buttons and Tahoma the system texts;
  # a prefix that cannot find them shows letters in their place.
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  for f in marlett.ttf tahoma.ttf tahomabd.ttf; do
    if [ -f "/usr/share/wine/fonts/$f" ] && [ -d "$fonts" ] && [ ! -f "$fonts/$f" ]; then
      cp "/usr/share/wine/fonts/$f" "$fonts/"
    fi
  done
  wineserver -w 2>/dev/null || true
}
