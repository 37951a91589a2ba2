# Bash completion of lt-cli: source it (". tools/lt_cli/lt-cli.bash"); installed, it is
# share/bash-completion/completions/lt-cli, which bash-completion loads on first use.
_lt_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    local commands="identify get send diff report measure publish record video data teach reset-maxmin baud xflash search raw convert stats"
    local connection="--device --tcp --simulate --baud --help"
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --device)
            COMPREPLY=($(compgen -f -- "${cur:-/dev/}"))
            return ;;
        --baud)
            COMPREPLY=($(compgen -W "9600 19200 38400 57600 115200" -- "$cur"))
            return ;;
        --from|--to)
            COMPREPLY=($(compgen -W "ram eeprom" -- "$cur"))
            return ;;
        --mode)
            COMPREPLY=($(compgen -W "0 1 2 3" -- "$cur"))
            return ;;
        --against)
            COMPREPLY=($(compgen -W "eeprom ram" -f -- "$cur"))
            return ;;
        -o|--output|--junit|--mqtt-ca|--mqtt-cert|--mqtt-key|--mqtt-password-file)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --mqtt-version)
            COMPREPLY=($(compgen -W "5 3.1.1" -- "$cur"))
            return ;;
        --tcp|--samples|--interval|-n|--count|--expect|--lsl|--usl|--mqtt|--mqtt-user|\
        --mqtt-keepalive|--topic-root|--id|--rate|--stats-every)
            return ;;
    esac
    local options
    case $command in
        identify) options="--json" ;;
        get) options="--from -o --output --force" ;;
        send) options="--to --verify --file-baudrate --junit" ;;
        diff) options="--from --against --json --junit" ;;
        report) options="-o --output --force" ;;
        measure) options="-n --count --csv --json --stats" ;;
        stats) connection="--help" options="--json --lsl --usl" ;;
        publish) options="--mqtt --mqtt-tls --mqtt-ca --mqtt-cert --mqtt-key --mqtt-user
            --mqtt-password-file --mqtt-version --mqtt-keepalive --topic-root --id --rate --stats-every" ;;
        record) options="-o --output --mode --samples --interval --force" ;;
        video|data) options="-o --output" ;;
        baud) options="9600 19200 38400 57600 115200" ;;
        raw) options="--expect" ;;
        convert) connection="--help" options="-o --output --force" ;;
    esac
    COMPREPLY=($(compgen -W "$options $connection" -- "$cur"))
    case $command in
        send|diff|xflash|convert|stats) [[ $cur != -* ]] && COMPREPLY+=($(compgen -f -- "$cur")) ;;
    esac
}
complete -F _lt_cli lt-cli
