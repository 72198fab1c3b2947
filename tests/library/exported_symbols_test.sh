#!/usr/bin/env bash
# What the shared library exports (nm -D) is the public interface alone: every
# C function of zirvane_c.h, the classes and functions zirvane.h marks
# ZIRVANE_API, and nothing else of the engine.
#
#   exported_symbols_test.sh LIBZIRVANE.so INCLUDE_DIR
set -uo pipefail
library="$1" include="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

exported="$(nm -D --defined-only "$library" | awk '{ print $3 }' | c++filt)"
[ -n "$exported" ] || { echo "FAIL: nm -D found nothing in $library"; exit 1; }

c_functions="$(grep -oP '^ZIRVANE_API\b[^(]*?\bzv_\w+(?=\()' "$include/zirvane_c.h" | grep -oP 'zv_\w+$')"
cpp_types="$(grep -oP '^(class|struct) ZIRVANE_API \K\w+' "$include/zirvane.h")"
cpp_functions="$(grep -oP '^ZIRVANE_API\b[^(]*?\b\K\w+(?=\()' "$include/zirvane.h")"
[ -n "$c_functions" ] && [ -n "$cpp_types" ] && [ -n "$cpp_functions" ] || fail "no public names read from $include"

# A function the header declares at namespace level without the mark would
# be hidden: a program could compile against it and not link.
unmarked="$(grep -nP '^(?!ZIRVANE_API|inline|static|constexpr|namespace|class|struct|enum|using|template|typedef)[A-Za-z_][\w:<>,*& ]*\b\w+\([^;{]*$|^(?!ZIRVANE_API|inline|static|constexpr|namespace|class|struct|enum|using|template|typedef)[A-Za-z_][\w:<>,*& ]*\b\w+\(.*\)[^{]*;\s*$' \
            "$include/zirvane.h" "$include/zirvane_c.h")"
[ -z "$unmarked" ] || fail "declared without ZIRVANE_API: $unmarked"

for name in $c_functions; do
  grep -qx "$name" <<<"$exported" || fail "$name is not exported"
done
for name in $cpp_types; do
  grep -q "^zirvane::$name::" <<<"$exported" || fail "nothing of zirvane::$name is exported"
done
for name in $cpp_functions; do
  grep -q "^zirvane::$name(" <<<"$exported" || fail "zirvane::$name is not exported"
done

public="$( { for n in $c_functions; do echo "^$n\$"; done
             for n in $cpp_types; do echo "^zirvane::$n::"; done
             for n in $cpp_functions; do echo "^zirvane::$n("; done; } )"
while IFS= read -r symbol; do
  grep -qf <(echo "$public") <<<"$symbol" || fail "exported but not public: $symbol"
done <<<"$exported"

echo "$(wc -l <<<"$exported") symbols exported, $failures failed"
[ "$failures" -eq 0 ]
