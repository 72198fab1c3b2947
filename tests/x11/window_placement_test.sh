#!/usr/bin/env bash
# Where the main window opens, in the screen's logical pixels (QT_SCALE_FACTOR
# 2 makes a 1600 x 1200 screen 800 logical pixels wide): at exactly the
# design's width the frame's border goes off the screen by up to 4 pixels and
# the client area never does, so a thinner frame, or none, leaves the client
# area at the corner; on a wider screen the outer size is centred. Checked
# without a window manager and with openbox's frame.
#
#   window_placement_test.sh PROGRAM
source "$(dirname "$0")/x_server.sh"
program="$1"

# screen, window manager, scale factor
cases=("800x600 none 1" "800x600 openbox 1" "1024x768 none 1" "1024x768 openbox 1"
       "1600x1200 none 2" "1600x1200 openbox 2")
for c in "${cases[@]}"; do
  read -r screen wm scale <<<"$c"
  echo "-- $screen, window manager $wm, scale $scale"
  start_x "$screen" "$wm"
  QT_SCALE_FACTOR="$scale" start_program "$program"
  id="$(window_named "Zirvane 2.0")"
  screen_width="${screen%x*}" screen_height="${screen#*x}"
  logical_width=$((screen_width / scale))
  # The window is placed again once the window manager's frame is known: wait
  # up to 5 seconds for the place the frame asks for.
  for _ in $(seq 50); do
    read -r x y width height < <(xwininfo -id "$id" |
      awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    left=0 right=0 top=0 bottom=0
    extents="$(xprop -id "$id" -notype _NET_FRAME_EXTENTS | sed -n 's/^[^=]*= //p' | tr -d ,)"
    [ -n "$extents" ] && read -r left right top bottom <<<"$extents"
    if [ "$logical_width" -eq 800 ]; then
      # Up to 4 logical pixels of each frame side off the screen.
      border=$((4 * scale))
      expected_x=$((left > border ? left - border : 0))
      expected_y=$((top > border ? top - border : 0))
    else
      outer_width=$((width + left + right)) outer_height=$((height + top + bottom))
      expected_x=$((screen_width / 2 - outer_width / 2 + left))
      expected_y=$((screen_height / 2 - outer_height / 2 + top))
    fi
    [ "$x,$y" = "$expected_x,$expected_y" ] && { [ "$wm" = none ] || [ -n "$extents" ]; } && break
    sleep 0.1
  done
  expect "the client area's size" "${width}x$height" "$((800 * scale))x$((553 * scale))"
  expect "the client area's corner (frame $left $right $top $bottom)" "$x,$y" "$expected_x,$expected_y"
done
stop_x
[ "$failures" -eq 0 ]
