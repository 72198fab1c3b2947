# Sourced by the tests that need a real X server: start_x starts Xvfb on a
# display number of its own choosing (never one in use), optionally with the
# openbox window manager, and everything started here is stopped when the
# test's shell exits.
set -euo pipefail

x_pids=()
x_scratch="$(mktemp -d "${TEST_TMPDIR:-/tmp}/x-test.XXXXXX")"
stop_x() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
}
trap 'stop_x; rm -rf "$x_scratch"' EXIT

for tool in Xvfb xdotool xprop xwininfo openbox; do
  command -v "$tool" >/dev/null || { echo "needs $tool (tools/deps installs it)" >&2; exit 1; }
done

# start_x WIDTHxHEIGHT [openbox]: a fresh X server of that screen size (and the
# window manager), with DISPLAY set to it.
start_x() {
  stop_x
  local fifo="$x_scratch/display"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1x24" 3>"$fifo" 2>"$x_scratch/xvfb.log" &
  x_pids+=($!)
  local number
  read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; cat "$x_scratch/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$number"
  if [ "${2:-}" = openbox ]; then
    openbox --sm-disable >"$x_scratch/openbox.log" 2>&1 &
    x_pids+=($!)
    # Running once it owns the screen's window-manager selection.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      sleep 0.1
    done
    echo "openbox did not start" >&2
    exit 1
  fi
}

# start_program COMMAND...: runs it in the background on the display, with a
# home of its own in the scratch folder (its settings and recovery files are
# never the user's, nor those a program stopped earlier left); it is stopped
# with the server.
start_program() {
  local home
  home="$(mktemp -d "$x_scratch/home.XXXXXX")"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb "$@" >>"$x_scratch/program.log" 2>&1 &
  x_pids+=($!)
}

# window_named TITLE: the id of the mapped window whose title starts with
# TITLE, waiting up to 20 seconds for it.
window_named() {
  local id
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named $1 appeared" >&2
  cat "$x_scratch/program.log" >&2
  return 1
}

# property WINDOW NAME: the window's UTF-8 text property NAME, unquoted.
property() {
  xprop -id "$1" -notype "$2" | sed -n 's/^[^=]* = "\(.*\)"$/\1/p'
}

failures=0
# expect WHAT ACTUAL EXPECTED
expect() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1 is \"$3\""
  else
    echo "FAIL: $1 is \"$2\", expected \"$3\"" >&2
    failures=$((failures + 1))
  fi
}
