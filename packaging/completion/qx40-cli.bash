# bash completion for qx40-cli. The subcommands and their options are read from the program's
# own help, so that they follow the installed program.

# The subcommands the overview lists.
_qx40_cli_subcommands()
{
    "$1" --help 2>/dev/null | sed -n '/^Subcommands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

# The options a help text lists: "  -p, --port <N>  ..." gives -p and --port. With "values",
# only the options that take a value.
_qx40_cli_options()
{
    local value=
    [[ ${2-} == values ]] && value=' <'
    sed -n "s/^  \(-[[:alnum:]]\), \(--[[:alnum:]-]*\)$value.*/\1 \2/p
            s/^  \(--*[[:alnum:]-]*\)$value.*/\1/p" <<<"$1"
}

_qx40_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    local i subcommand=
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            subcommand=${words[i]}
            break
        fi
    done
    if [[ -z $subcommand ]]; then
        COMPREPLY=($(compgen -W '$(_qx40_cli_subcommands "$1") help --help --version' -- "$cur"))
        return
    fi
    # help SUBCOMMAND: the one subcommand whose help to show.
    if [[ $subcommand == help ]]; then
        ((cword == i + 1)) && COMPREPLY=($(compgen -W '$(_qx40_cli_subcommands "$1")' -- "$cur"))
        return
    fi

    local help
    help=$("$1" "$subcommand" --help 2>/dev/null)
    case $prev in
        --port | -p)
            # A COM number in either case, or a device by its path: the serial devices first,
            # else any path (a pseudo-terminal, a link of one's own).
            if [[ $cur == /* ]]; then
                COMPREPLY=($(compgen -W '$(compgen -G "/dev/tty[SA]*[0-9]";
                    compgen -G "/dev/ttyUSB*"; compgen -G "/dev/serial/by-*/*")' -- "$cur"))
                [[ ${#COMPREPLY[@]} -gt 0 ]] || _filedir
            else
                COMPREPLY=($(compgen -W 'COM{1..16}' -- "${cur^^}"))
            fi
            return
            ;;
        --item)
            COMPREPLY=($(compgen -W '{1..33}' -- "$cur"))
            return
            ;;
        --log)
            _filedir
            return
            ;;
    esac
    # Any other value (a time, a count) is the user's to type.
    local valued
    valued=" $(_qx40_cli_options "$help" values | tr '\n' ' ')"
    [[ $prev == -* && $valued == *" $prev "* ]] && return
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_qx40_cli_options "$help")' -- "$cur"))
    elif [[ $subcommand == report ]]; then
        # Station logs, named as each bench likes.
        _filedir
    elif [[ $subcommand == convert || $subcommand == diff ]]; then
        # A configuration in either form.
        _filedir '@(qxc|json)'
    elif [[ $help == *$'\nArguments:'* ]]; then
        _filedir qxc
    fi
} &&
    complete -F _qx40_cli qx40-cli
