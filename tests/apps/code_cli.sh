#!/usr/bin/env bash
# quenrix-cli code as a user runs it, one case per call: code_cli.sh CLI CASE. The store is an
# empty folder (so the built-in code table applies) and symbols come from the real encoders.
set -euo pipefail
cli="$1"
case_name="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" # no site settings from the machine running the tests
mkdir "$work/store"

fail() { echo "code_cli $case_name: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is not installed (scripts/install-deps.sh installs it)"; }
code() { "$cli" code "$@" --data-dir "$work/store"; }

preset0011='"preset": {"code": "1200010304020407", "channel1": 3, "channel2": 2, "channel3": 1, "channel4": 4, "threshold": 120, "ampTime": 40, "zabType": 0, "isDirect": false, "isProkol": false}'
preset0774='"preset": {"code": "0303010000050451", "channel1": 5, "channel2": 0, "channel3": 0, "channel4": 4, "threshold": 30, "ampTime": 45, "zabType": 3, "isDirect": false, "isProkol": false}'

# Runs the command, expecting exit $1 and stdout $2 exactly (one line).
expect() {
    local rc=0 want_rc="$1" want_out="$2"
    shift 2
    code "$@" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq "$want_rc" ] || fail "exit $rc, not $want_rc: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "$want_out" ] || fail "stdout: $(cat "$work/out")"
    [ "$(wc -l <"$work/out")" -eq "$([ -n "$want_out" ] && echo 1 || echo 0)" ] || fail "not one line"
}

case "$case_name" in
parse)
    expect 0 "{\"accepted\": true, $preset0011, \"shortCode\": \"0011\"}" parse 0011
    expect 0 "{\"accepted\": true, $preset0011, \"shortCode\": \"0011\"}" parse 12000103040204079
    [ -z "$(ls -A "$work/store")" ] || fail "wrote to the data folder"
    ;;
parse-wrong)
    expect 0 '{"accepted": false, "preset": {"code": "1200010304020408", "channel1": 0, "channel2": 0, "channel3": 0, "channel4": 0, "threshold": 0, "ampTime": 0, "zabType": 0, "isDirect": false, "isProkol": false}, "shortCode": ""}' parse 1200010304020408
    expect 0 '{"accepted": false, "preset": {"code": "", "channel1": 0, "channel2": 0, "channel3": 0, "channel4": 0, "threshold": 0, "ampTime": 0, "zabType": 0, "isDirect": false, "isProkol": false}, "shortCode": ""}' parse 1234
    ;;
scan-qr)
    need qrencode
    qrencode -o "$work/code.png" 1200010304020407
    expect 0 "{\"text\": \"1200010304020407\", \"accepted\": true, $preset0011, \"shortCode\": \"0011\"}" scan "$work/code.png"
    ;;
scan-datamatrix)
    need dmtxwrite
    printf 0774 | dmtxwrite -d 4 -o "$work/code.png"
    expect 0 "{\"text\": \"0774\", \"accepted\": true, $preset0774, \"shortCode\": \"0774\"}" scan "$work/code.png"
    ;;
scan-jpeg)
    need dmtxwrite
    # dmtxwrite picks the file format from the name.
    printf 0774 | dmtxwrite -d 6 -o "$work/code.jpg" 2>/dev/null
    [ "$(head -c 3 "$work/code.jpg" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || fail "no JPEG made"
    expect 0 "{\"text\": \"0774\", \"accepted\": true, $preset0774, \"shortCode\": \"0774\"}" scan "$work/code.jpg"
    ;;
scan-nothing)
    need qrencode
    # A readable PNG without a symbol (white modules on white), one that is not an image, and
    # none at all.
    qrencode --foreground=FFFFFF -o "$work/blank.png" 0011
    head -c 100 /dev/zero >"$work/broken.png"
    for image in "$work/blank.png" "$work/broken.png" "$work/missing.png"; do
        expect 1 "" scan "$image"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "stderr not one line: $(cat "$work/err")"
        grep -q '^quenrix-cli code: ' "$work/err" || fail "stderr: $(cat "$work/err")"
    done
    ;;
usage)
    for args in "" "frobnicate" "parse" "scan" "parse 0011 extra" "parse 0011 --bogus" "parse 0011 --data-dir"; do
        rc=0
        # shellcheck disable=SC2086
        "$cli" code $args >/dev/null 2>&1 || rc=$?
        [ "$rc" -eq 2 ] || fail "'$args': exit $rc, not 2"
    done
    "$cli" code --help | grep -q 'Usage: quenrix-cli code parse CODE' || fail "--help"
    ;;
*)
    fail "no such case"
    ;;
esac
