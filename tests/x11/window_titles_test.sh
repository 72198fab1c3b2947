#!/usr/bin/env bash
# The titles the window system is told (_NET_WM_NAME, which window managers
# and task bars show) are the captions exactly: "Zirvane 2.0", "Jerk!",
# "File error", "About", with nothing appended; the main window's icon name
# (_NET_WM_ICON_NAME, a task bar's text for it) is "PXW 2". Qt sets these
# itself, so they are checked with no window manager and under openbox. The
# program itself shows its main window and, given a file that is no texture,
# "File error"; the probe, set up as the program is, shows the other boxes.
#
#   window_titles_test.sh PROGRAM PROBE
source "$(dirname "$0")/x_server.sh"
program="$1"
probe="$2"
junk="$x_scratch/junk.pxw"
printf 'not a texture' >"$junk"

for wm in none openbox; do
  echo "-- window manager: $wm"
  start_x 1024x768 "$wm"
  start_program "$program" "$junk"
  main="$(window_named "Zirvane 2.0")"
  expect "the program's _NET_WM_NAME" "$(property "$main" _NET_WM_NAME)" "Zirvane 2.0"
  expect "the program's _NET_WM_ICON_NAME" "$(property "$main" _NET_WM_ICON_NAME)" "PXW 2"
  # The file it was given is no texture.
  id="$(window_named "File error")"
  expect "the program's File error box's _NET_WM_NAME" "$(property "$id" _NET_WM_NAME)" "File error"

  for box in "undo:Jerk!" "about:About"; do
    action="${box%%:*}"
    title="${box#*:}"
    start_x 1024x768 "$wm"
    start_program "$probe" "$action"
    id="$(window_named "$title")"
    expect "the $title box's _NET_WM_NAME" "$(property "$id" _NET_WM_NAME)" "$title"
  done
done
stop_x
[ "$failures" -eq 0 ]
