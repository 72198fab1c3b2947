#!/usr/bin/env bash
# The bash completion of zirvane-cli, as bash calls it on a Tab, and its match
# with the program: every subcommand and option that zirvane-cli's --help lists
# is completed and has its entry in the manual page.
#
#   completion_test.sh ZIRVANE_CLI COMPLETION_SCRIPT MAN_PAGE
set -uo pipefail
cli="$(realpath "$1")" completion="$(realpath "$2")" manpage="$(realpath "$3")"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck source=/dev/null
source "$completion"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir sub
touch a.pxw B.PXW c.pxt d.tga e.png f.DDS notes.txt

# The replies, sorted, to a Tab after the words; the last word is the one being
# completed. Bash splits "--layer=2" into "--layer" "=" "2".
complete_words()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zirvane_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# words (the last one being completed) | replies
cases=(
  "zirvane-cli ''|build dump normalmap pack render"
  "zirvane-cli n|normalmap"
  "zirvane-cli --|--help --version"
  "zirvane-cli render ''|B.PXW a.pxw sub"
  "zirvane-cli dump ''|B.PXW a.pxw sub"
  "zirvane-cli build ''|- c.pxt sub"
  "zirvane-cli render --|--alpha --channel --dds --format --help --jobs --layer --out-dir --output --png-compression --size --srgb"
  "zirvane-cli dump --|--help"
  "zirvane-cli build c.pxt --|--allow-outside-files --help --output"
  "zirvane-cli normalmap --|--channel --depth --directx --format --help --layer --output --png-compression --size --strength"
  "zirvane-cli pack a.pxw --|--a --b --dds --format --g --help --output --png-compression --r --size --srgb"
  "zirvane-cli render a.pxw --layer ''|0 1 2 3 all"
  "zirvane-cli render a.pxw --layer =|0 1 2 3 all"
  "zirvane-cli render a.pxw --layer = a|all"
  "zirvane-cli render a.pxw --format ''|dds png tga"
  "zirvane-cli normalmap a.pxw --format ''|dds png tga"
  "zirvane-cli render a.pxw -o ''|d.tga e.png f.DDS sub"
  "zirvane-cli render a.pxw --out-dir ''|sub"
  "zirvane-cli render a.pxw -j ''|"
  "zirvane-cli render a.pxw --png-compression ''|best fast"
  "zirvane-cli normalmap a.pxw --png-compression b|best"
  "zirvane-cli render -j 4 ''|B.PXW a.pxw sub"
  "zirvane-cli render -o build --|--alpha --channel --dds --format --help --jobs --layer --out-dir --output --png-compression --size --srgb"
  "zirvane-cli render a.pxw --dds ''|bc1 bc3 bc4 bc5 rgba8"
  "zirvane-cli render a.pxw --channel ''|B G R luma"
  "zirvane-cli render a.pxw --alpha 3|3.B 3.G 3.R 3.luma"
  "zirvane-cli pack a.pxw --r 1.|1.B 1.G 1.R 1.luma"
  "zirvane-cli pack a.pxw --a ''|0.B 0.G 0.R 0.luma 1.B 1.G 1.R 1.luma 2.B 2.G 2.R 2.luma 3.B 3.G 3.R 3.luma"
  "zirvane-cli pack a.pxw --dds ''|bc1 bc3 bc4 bc5 rgba8"
  "zirvane-cli pack a.pxw --png-compression ''|best fast"
  "zirvane-cli render a.pxw --size 1|1024"
  "zirvane-cli normalmap a.pxw --size ''|1024 2048 256 4096 512"
  "zirvane-cli pack a.pxw -o ''|d.tga e.png f.DDS sub"
  "zirvane-cli pack --r 0.R ''|B.PXW a.pxw sub"
  "zirvane-cli normalmap a.pxw --depth ''|16 8"
  "zirvane-cli build c.pxt -o ''|B.PXW a.pxw sub"
  "zirvane-cli normalmap a.pxw -o ''|d.tga e.png f.DDS sub"
  "zirvane-cli normalmap a.pxw --layer ''|0 1 2 3"
  "zirvane-cli normalmap a.pxw --channel ''|B G R luma"
  "zirvane-cli normalmap a.pxw --strength ''|"
  "zirvane-cli normalmap --layer 2 ''|B.PXW a.pxw sub"
)
for entry in "${cases[@]}"; do
  eval "words=(${entry%%|*})"
  expected="${entry#*|}"
  got="$(complete_words "${words[@]}")"
  [ "$got" = "$expected" ] || fail "completing '${entry%%|*}': got '$got', expected '$expected'"
done

# The options a --help lists: the first word of each line under "Options:".
help_options()
{
    "$cli" "$@" --help | awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  -/ { print $1 }' |
      tr ',' '\n'
}
subcommands="$("$cli" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF { print $1 }')"
[ -n "$subcommands" ] || fail "zirvane-cli --help lists no subcommands"
for command in $subcommands; do
  grep -q "^\.B zirvane\\\\-cli $command\$" "$manpage" || fail "the manual page has no synopsis of $command"
  grep -q "^\.B $command\$" "$manpage" || fail "the manual page does not describe $command"
  [ "$(complete_words zirvane-cli "${command:0:2}")" = "$command" ] || fail "$command is not completed"
done
for command in "" $subcommands; do
  offered=" $(complete_words zirvane-cli $command -) "
  for option in $(help_options $command); do
    [[ "$offered" == *" $option "* ]] || fail "'zirvane-cli $command $option' is not completed"
    grep -qF -- "${option//-/\\-}" "$manpage" || fail "the manual page does not name '$command $option'"
  done
done

echo "$failures failed"
[ "$failures" -eq 0 ]
