# bash completion for zirvane-cli: its subcommands, each one's options and their
# values (channel sources L.C among them), texture files (.pxw) and listings (.pxt) as inputs.

# Folders, and the files that match one of the patterns: _zirvane_cli_files CUR PATTERN...
_zirvane_cli_files()
{
    local cur="$1" pattern
    shift
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    for pattern in "$@"; do
        COMPREPLY+=($(compgen -f -X "!$pattern" -- "$cur"))
    done
}

_zirvane_cli()
{
    local cur="${COMP_WORDS[COMP_CWORD]}"
    local prev="${COMP_WORDS[COMP_CWORD-1]}"
    local option="$prev"
    COMPREPLY=()
    # "--layer=2": bash splits the word at "=", so the option stands two words back.
    if [ "$cur" = "=" ]; then
        cur="" option="$prev"
    elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
        option="${COMP_WORDS[COMP_CWORD-2]}"
    fi

    # The subcommand: the first word that is not an option or an option's value.
    local command="" i word
    for ((i = 1; i < COMP_CWORD; ++i)); do
        word="${COMP_WORDS[i]}"
        case "$word" in
            -o|--output|--out-dir|--layer|--format|-j|--jobs|--png-compression|--channel|--strength|--alpha|--dds|\
            --depth|--size|--r|--g|--b|--a) ((++i)) ;;
            render|dump|build|normalmap|pack) command="$word"; break ;;
        esac
    done

    local pxw='*.[pP][xX][wW]' pxt='*.[pP][xX][tT]' tga='*.[tT][gG][aA]' png='*.[pP][nN][gG]'
    local dds='*.[dD][dD][sS]'
    if [ -z "$command" ]; then
        if [[ "$cur" == -* ]]; then
            COMPREPLY=($(compgen -W "-h --help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "render dump build normalmap pack" -- "$cur"))
        fi
        return
    fi

    # A channel source, L.C: every layer with every channel.
    local sources="" layer channel
    for layer in 0 1 2 3; do
        for channel in R G B luma; do sources+=" $layer.$channel"; done
    done
    case "$command:$option" in
        render:--layer) COMPREPLY=($(compgen -W "0 1 2 3 all" -- "$cur")); return ;;
        render:--format|normalmap:--format|pack:--format) COMPREPLY=($(compgen -W "tga png dds" -- "$cur")); return ;;
        render:--out-dir) _zirvane_cli_files "$cur"; return ;;
        render:-j|render:--jobs) return ;;
        render:--png-compression|normalmap:--png-compression|pack:--png-compression)
            COMPREPLY=($(compgen -W "fast best" -- "$cur")); return ;;
        render:-o|render:--output|normalmap:-o|normalmap:--output|pack:-o|pack:--output)
            _zirvane_cli_files "$cur" "$tga" "$png" "$dds"; return ;;
        build:-o|build:--output) _zirvane_cli_files "$cur" "$pxw"; return ;;
        normalmap:--layer) COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur")); return ;;
        render:--channel|normalmap:--channel) COMPREPLY=($(compgen -W "R G B luma" -- "$cur")); return ;;
        render:--dds|pack:--dds) COMPREPLY=($(compgen -W "bc1 bc3 bc4 bc5 rgba8" -- "$cur")); return ;;
        render:--alpha|pack:--r|pack:--g|pack:--b|pack:--a) COMPREPLY=($(compgen -W "$sources" -- "$cur")); return ;;
        normalmap:--depth) COMPREPLY=($(compgen -W "8 16" -- "$cur")); return ;;
        render:--size|normalmap:--size|pack:--size) COMPREPLY=($(compgen -W "256 512 1024 2048 4096" -- "$cur")); return ;;
        normalmap:--strength) return ;;
    esac

    if [[ "$cur" == -* ]]; then
        local options="-h --help"
        case "$command" in
            render) options+=" -o --output --out-dir --layer --format -j --jobs --png-compression --channel --alpha --dds"
                    options+=" --srgb --size" ;;
            build) options+=" -o --output --allow-outside-files" ;;
            normalmap) options+=" -o --output --format --layer --channel --strength --directx --png-compression --depth --size" ;;
            pack) options+=" -o --output --format --r --g --b --a --dds --srgb --png-compression --size" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case "$command" in
        build) COMPREPLY=($(compgen -W "-" -- "$cur")); _zirvane_cli_files "$cur" "$pxt" ;;
        *) _zirvane_cli_files "$cur" "$pxw" ;;
    esac
}

complete -F _zirvane_cli zirvane-cli
