# bash completion for quenrix-cli                                      -*- shell-script -*-

_quenrix_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="devices analyze store code codes export report run"
    local command="" sub="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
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
            if [[ $command == run ]]; then
                COMPREPLY=($(compgen -W "hid libusb sim:1 tcp:// ble blesim:1" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "hid libusb sim:1 tcp://" -- "$cur"))
            fi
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
        --watch | --test | --code | --sample | --user | --timeout | --grace | --url | --types)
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
        analyze) options+=" --algorithm --three-covid --types" ;;
        store | code) options+=" --data-dir --config" ;;
        codes) options+=" --url --timeout --data-dir --config" ;;
        export | report) options+=" --test --out --data-dir --config" ;;
        run) options+=" --transport --code --setting --sample --devices --user --save-path
                        --timeout --grace --data-dir --config" ;;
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
    esac
} &&
    complete -F _quenrix_cli quenrix-cli

# ex: filetype=sh
