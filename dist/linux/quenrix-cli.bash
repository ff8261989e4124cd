# bash completion for quenrix-cli                                      -*- shell-script -*-

_quenrix_cli()
{
    local cur prev words cword
    # URIs and ARG=VALUE words stay whole.
    _init_completion -n := || return

    local commands="devices analyze store code codes export report run command trace audit outbox"
    # The command and its first word (a subcommand, kind or command name); options' values
    # are neither.
    local command="" sub="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --data-dir | --save-path | --config | --out | --transport | --setting | --algorithm | \
                --three-covid | --devices | --scenario | --watch | --test | --code | --sample | \
                --user | --timeout | --grace | --url | --types | --device | --seconds | --since)
                ((i++))
                ;;
            -*) ;;
            *)
                if [[ -z $command ]]; then
                    command=${words[i]}
                elif [[ -z $sub ]]; then
                    sub=${words[i]}
                fi
                ;;
        esac
    done

    case $prev in
        --data-dir | --save-path)
            _filedir -d
            return
            ;;
        --config)
            _filedir ini
            return
            ;;
        --out)
            if [[ $command == report || $sub == rdml || $sub == hl7 || $sub == fhir ]]; then
                _filedir
            else
                _filedir -d
            fi
            return
            ;;
        --transport)
            case $command in
                run) COMPREPLY=($(compgen -W "hid libusb sim:1 tcp:// native: ble blesim:1" -- "$cur")) ;;
                devices) COMPREPLY=($(compgen -W "hid libusb sim:1 tcp:// native:" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "hid libusb sim:1 tcp://" -- "$cur")) ;;
            esac
            __ltrim_colon_completions "$cur"
            return
            ;;
        --setting)
            COMPREPLY=($(compgen -W "desktop phone" -- "$cur"))
            return
            ;;
        --algorithm)
            COMPREPLY=($(compgen -W "0 1 2" -- "$cur"))
            return
            ;;
        --three-covid)
            COMPREPLY=($(compgen -W "0 1 2" -- "$cur"))
            return
            ;;
        --devices)
            COMPREPLY=($(compgen -W "all" -- "$cur"))
            return
            ;;
        --scenario)
            _filedir json
            return
            ;;
        --watch | --test | --code | --sample | --user | --timeout | --grace | --url | --types | \
            --device | --seconds | --since)
            return
            ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local options="--help"
    case $command in
        devices) options+=" --transport --watch --table" ;;
        analyze) options+=" --algorithm --three-covid --types --explain" ;;
        store | code) options+=" --data-dir --config" ;;
        codes) options+=" --url --timeout --data-dir --config" ;;
        export | report) options+=" --test --out --data-dir --config" ;;
        run) options+=" --transport --code --setting --sample --devices --user --save-path
                        --timeout --grace --data-dir --config" ;;
        command) options+=" --transport --device --trace --list" ;;
        trace) options+=" --transport --seconds --text" ;;
        audit)
            case $sub in
                list) options+=" --since --test --data-dir --config" ;;
                *) options+=" --data-dir --config" ;;
            esac
            ;;
        outbox)
            case $sub in
                send) options+=" --until-empty --timeout --data-dir --config" ;;
                *) options+=" --data-dir --config" ;;
            esac
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case $command in
        store)
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W "export import" -- "$cur"))
            elif [[ $sub == import ]]; then
                _filedir json
            fi
            ;;
        code)
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W "parse scan" -- "$cur"))
            elif [[ $sub == scan ]]; then
                _filedir '@(png|jpg|jpeg|PNG|JPG|JPEG)'
            fi
            ;;
        codes)
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "update" -- "$cur"))
            ;;
        export)
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "csv lis lims rdml hl7 fhir" -- "$cur"))
            ;;
        report)
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "pdf" -- "$cur"))
            ;;
        analyze)
            _filedir '@(csv|qxd|CSV|QXD)'
            ;;
        audit)
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "list verify" -- "$cur"))
            ;;
        outbox)
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "list send retry" -- "$cur"))
            ;;
        command)
            # The command names, from the tool itself; then their ARG= words.
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W "$("${words[0]}" command --list 2>/dev/null |
                    awk '/^[A-Z]/ {print $1}')" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$("${words[0]}" command --list 2>/dev/null |
                    awk -v name="$sub" '/^[A-Z]/ {on = $1 == name} on && /^ / {print $1}' |
                    sed 's/=.*/=/')" -- "$cur"))
                compopt -o nospace 2>/dev/null
            fi
            ;;
    esac
} &&
    complete -F _quenrix_cli quenrix-cli

# ex: filetype=sh
