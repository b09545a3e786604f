# Sourced by the scripts that run the desktop game under Xvfb: a work folder
# ($work) and the game ($game_pid) and Xvfb ($xvfb_pid) they start, all
# cleared away on exit, and a private display.

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
private_xvfb_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap private_xvfb_cleanup EXIT

# Starts Xvfb (1280x1024, 24-bit: tall enough for the 480x800 window at 1:1;
# $2 may name another screen, such as 1600x1440x24 for a 720x1280 window)
# on the first display from :91 nobody uses and exports DISPLAY. $1 names the
# calling script in the message when no display is free.
start_private_xvfb() {
  local display=""
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "$1: no free X display" >&2; exit 1; }
  Xvfb "$display" -screen 0 "${2:-1280x1024x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY="$display"
}
