#!/usr/bin/env bash
# Makes the Debian package of the build with cpack, checks its fields and its
# contents, unpacks it into a scratch root and runs both programs from there;
# then the examples test (cmake/TestInstalledPackage.cmake, with the settings
# after its name) builds the C++, C and Python examples against the unpacked
# usr/ and runs them.
#
#   debian_package_test.sh BUILD_DIR WORK_DIR VERSION CMAKE EXAMPLES_TEST -DSETTING=VALUE...
set -uo pipefail
build="$1" work="$2" version="$3" cmake="$4" examples_test="$5"
shift 5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 ||
  { cat "$work.log"; echo "FAIL: cpack -G DEB"; exit 1; }
package="$work/zirvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || { ls "$work"; echo "FAIL: no $package"; exit 1; }

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = zirvane ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the Description has no long text"
# dpkg-shlibdeps found the libraries the programs link.
for library in libc6 libstdc++6 libpng16-16 libqt6widgets6; do
  [[ "$(field Depends)" == *"$library "* ]] || fail "Depends lacks $library: $(field Depends)"
done

contents="$(dpkg-deb --fsys-tarfile "$package" | tar -t)"
id=io.github.zirvane.Zirvane
for file in bin/zirvane bin/zirvane-cli include/zirvane/zirvane.h include/zirvane/version.h \
            share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
            share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/512x512/apps/$id.png \
            share/mime/packages/$id.xml share/metainfo/$id.metainfo.xml share/man/man1/zirvane.1 \
            share/man/man1/zirvane-cli.1 share/bash-completion/completions/zirvane-cli \
            share/doc/zirvane/copyright share/zirvane/examples/brick.pxw \
            include/zirvane/zirvane_c.h include/zirvane/api.h lib/libzirvane.a lib/libzirvane.so \
            lib/libzirvane.so.2 "lib/libzirvane.so.$version" lib/cmake/Zirvane/ZirvaneConfig.cmake \
            lib/cmake/Zirvane/ZirvaneTargets.cmake lib/pkgconfig/zirvane.pc; do
  grep -qx "\./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done

root="$work/root"
dpkg -x "$package" "$root" || fail "dpkg -x"
[ "$("$root/usr/bin/zirvane-cli" --version)" = "zirvane-cli $version" ] || fail "zirvane-cli --version"
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/zirvane" --version)" = "zirvane $version" ] ||
  fail "zirvane --version"
# The unpacked command line builds an unpacked example listing into its file.
examples="$root/usr/share/zirvane/examples"
"$root/usr/bin/zirvane-cli" build "$examples/brick.pxt" -o "$work/brick.pxw" &&
  cmp -s "$work/brick.pxw" "$examples/brick.pxw" || fail "the unpacked zirvane-cli does not rebuild brick.pxw"

# The shared library's soname, for the shlibs file and ldconfig's trigger.
control="$(dpkg-deb --ctrl-tarfile "$package" | tar -t)"
grep -qx './shlibs' <<<"$control" || fail "the package has no shlibs file"
# What a game developer builds against the unpacked package.
"$cmake" -DPREFIX="$root/usr" -DWORK_DIR="$work/examples" "$@" -P "$examples_test" >"$work/examples.log" 2>&1 ||
  { cat "$work/examples.log"; fail "the examples do not build and run against the package"; }

echo "$failures failed"
[ "$failures" -eq 0 ]
