#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop reads
# there: the desktop entry and the AppStream metainfo pass their validators and
# agree with each other and the installed files, the file types are recognised
# (a texture file by its "PXW" magic even without its extension), the icon's
# PNGs have their sizes and the manual pages render without a warning.
#
#   desktop_files_test.sh BUILD_DIR WORK_DIR VERSION
set -uo pipefail
build="$1" work="$2" version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
share="$prefix/share"
id=io.github.zirvane.Zirvane
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
mime="$share/mime/packages/$id.xml"

desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"
xmllint --noout "$mime" || fail "$mime is no well-formed XML"

# The desktop entry starts an installed program with the file it is given and
# shows an installed icon; the metainfo launches that entry and its newest
# release is this version.
entry() { sed -n "s/^$1=//p" "$desktop"; }
read -r program argument <<<"$(entry Exec)"
[ -x "$prefix/bin/$program" ] || fail "Exec names $program, which is not installed"
[ "$argument" = "%f" ] || fail "Exec passes '$argument', not the file (%f)"
[ -f "$share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "Icon $(entry Icon) is not installed"
[ "$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$metainfo")" = "$id.desktop" ] ||
  fail "the metainfo does not launch $id.desktop"
[ "$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")" = "$version" ] ||
  fail "the metainfo's newest release is not $version"
types="$(xmllint --xpath '//*[local-name()="mime-type"]/@type' "$mime" | sed 's/.*type="\(.*\)"/\1/' | sort)"
[ "$(entry MimeType | tr ';' '\n' | sed '/^$/d' | sort)" = "$types" ] ||
  fail "the desktop entry's MimeType is not the installed file types ($types)"

# Each PNG is as large as the folder it is in says: width and height are the
# big-endian words at bytes 16 and 20.
for png in "$share"/icons/hicolor/*x*/apps/"$id".png; do
  size="$(basename "$(dirname "$(dirname "$png")")")"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 <<<"$(od -An -tu1 -j16 -N8 "$png")"
  [ "$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))x$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))" = "$size" ] ||
    fail "$png is not $size"
done
[ "$(ls "$share"/icons/hicolor/*x*/apps/"$id".png | wc -l)" -ge 8 ] || fail "icon PNG sizes are missing"

# The file types as the desktop sees them, from a MIME database made of the
# installed package alone.
database="$work/mime-database"
mkdir -p "$database/mime/packages"
cp "$mime" "$database/mime/packages/"
update-mime-database "$database/mime" 2>/dev/null || fail "update-mime-database refused $mime"
grep -qx 'text/x-zirvane-listing text/plain' "$database/mime/subclasses" || fail "a listing is no plain text"
samples="$work/samples"
mkdir -p "$samples"
printf 'PXW\0' >"$samples/texture.pxw"
printf 'PXW\1\x0b\0\0\0\0\0\0\0\0' >"$samples/texture-without-extension"
printf 'plasma layer=0\n' >"$samples/listing.pxt"
while read -r file expected; do
  got="$(XDG_DATA_DIRS="$database" XDG_DATA_HOME="$work/no-home" gio info -a standard::content-type \
           "$samples/$file" | sed -n 's/.*standard::content-type: //p')"
  [ "$got" = "$expected" ] || fail "$file is $got, not $expected"
done <<'CASES'
texture.pxw application/x-zirvane-texture
texture-without-extension application/x-zirvane-texture
listing.pxt text/x-zirvane-listing
CASES

for page in "$share"/man/man1/zirvane.1 "$share"/man/man1/zirvane-cli.1; do
  warnings="$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
