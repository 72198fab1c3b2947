#!/usr/bin/env bash
# The C example and the Python example (ctypes over the C interface) print the
# same layers and write the same PNG and DDS bytes at 256; the PNG is the
# command line's render of layer 0. The Python example renders at 1024 unless
# told otherwise: four layers of 1024 x 1024 pixels, and images that size.
#
#   examples_agree_test.sh PYTHON EXAMPLES_DIR TEXTURE_LAYERS_C LIBZIRVANE.so ZIRVANE_CLI WORK_DIR
set -uo pipefail
python="$1" examples="$2" c_example="$3" library="$4" cli="$5" work="$6"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work"
texture="$examples/textures/brick.pxw"
"$c_example" "$texture" "$work/c.png" "$work/c.dds" >"$work/c.txt" || fail "the C example failed"
"$python" "$examples/texture_layers.py" --library "$library" --size 256 "$texture" "$work/py.png" "$work/py.dds" \
  >"$work/py.txt" || fail "the Python example failed"
ZIRVANE_LIBRARY="$library" "$python" "$examples/texture_layers.py" --size 256 "$texture" >"$work/env.txt" ||
  fail "the Python example failed with ZIRVANE_LIBRARY"
"$python" "$examples/texture_layers.py" --library "$library" "$texture" "$work/py1024.png" "$work/py1024.dds" \
  >"$work/py1024.txt" || fail "the Python example failed at its own side"
"$cli" render "$texture" -o "$work/render.png" || fail "zirvane-cli render failed"
cat "$work/c.txt"

[ "$(grep -c '^layer [0-3]: 65536 pixels, first #[0-9A-F]\{6\}, mean #[0-9A-F]\{6\}$' "$work/c.txt")" = 4 ] ||
  fail "the C example did not print four layers"
cmp -s "$work/c.txt" "$work/py.txt" || fail "the examples print differently: $(diff "$work/c.txt" "$work/py.txt")"
cmp -s "$work/c.txt" "$work/env.txt" || fail "ZIRVANE_LIBRARY did not load the same library"
cmp -s "$work/c.png" "$work/render.png" || fail "the C example's PNG is not the command line's"
cmp -s "$work/py.png" "$work/render.png" || fail "the Python example's PNG is not the command line's"
cmp -s "$work/c.dds" "$work/py.dds" || fail "the examples' DDS files differ"
[ "$(head -c 4 "$work/c.dds")" = "DDS " ] || fail "the DDS file has no DDS magic"

[ "$(grep -c '^layer [0-3]: 1048576 pixels, first #[0-9A-F]\{6\}, mean #[0-9A-F]\{6\}$' "$work/py1024.txt")" = 4 ] ||
  fail "the Python example did not print four layers of 1024 x 1024: $(cat "$work/py1024.txt")"
# The PNG's width and height, and the DDS file's height and width, big- and little-endian.
[ "$(od -An -tx1 -j16 -N8 "$work/py1024.png" | tr -d ' ')" = 0000040000000400 ] ||
  fail "the Python example's PNG is not 1024 x 1024"
[ "$(od -An -tx1 -j12 -N8 "$work/py1024.dds" | tr -d ' ')" = 0004000000040000 ] ||
  fail "the Python example's DDS file is not 1024 x 1024"

"$python" "$examples/texture_layers.py" --library "$library" "$work/missing.pxw" 2>"$work/missing.txt" &&
  fail "the Python example loaded a missing file"
grep -qx "$work/missing.pxw: No such file" "$work/missing.txt" || fail "the Python example said $(cat "$work/missing.txt")"

echo "$failures failed"
[ "$failures" -eq 0 ]
