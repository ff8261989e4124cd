#!/usr/bin/env bash
# quenrix-cli codes update as a user runs it, against a local HTTP server: a newer table is
# adopted and saved, the next run finds nothing newer, the site settings' address works, and
# failures print the status line, one line on stderr and exit 1 (a trickling server within
# --timeout, a password in the address shown as ***); bad usage exits 2.
set -euo pipefail
cli="$1/quenrix-cli"
here="$(cd "$(dirname "$0")" && pwd)"
py="${2:-python3}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "codes_update_cli: $*" >&2; exit 1; }

# The built-in table with a newer version is a valid newer table.
"$cli" store export --data-dir "$work/seed" 2>/dev/null | "$py" -c '
import json, sys
codes = json.load(sys.stdin)["basicCodes"]
codes["version"] = "17"
json.dump(codes, sys.stdout)' >"$work/codes.json"

coproc SERVER { exec "$py" "$here/serve_codes.py" "$work/codes.json"; }
server_pid="$SERVER_PID"
read -r port <&"${SERVER[0]}" || fail "the server did not start"
url="http://127.0.0.1:$port/assets/files/codes.json"

# run NAME EXPECTED_EXIT EXPECTED_STDOUT ARGS...: leaves stderr in $err.
run() {
    local name="$1" want_rc="$2" want_out="$3" out rc
    shift 3
    set +e
    out="$("$cli" codes "$@" 2>"$work/stderr")"
    rc=$?
    set -e
    err="$(cat "$work/stderr")"
    [ "$rc" -eq "$want_rc" ] || fail "$name: exit $rc, stderr: $err"
    [ "$out" = "$want_out" ] || fail "$name: printed '$out'"
    if [ "$want_rc" -eq 0 ]; then
        [ -z "$err" ] || fail "$name: stderr: $err"
    else
        [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$name: not one line: $err"
        case "$err" in "quenrix-cli codes: "*) ;; *) fail "$name: stderr: $err" ;; esac
    fi
}
saved_version() {
    "$cli" store export --data-dir "$1" 2>/dev/null \
        | "$py" -c 'import json, sys; print(json.load(sys.stdin)["basicCodes"]["version"])'
}

run newer 0 '{"status": 4, "version": "17"}' update --url "$url" --data-dir "$work/data"
[ "$(saved_version "$work/data")" = 17 ] || fail "newer: cf.dat not saved"
run again 0 '{"status": 2, "version": "17"}' update --url "$url" --data-dir "$work/data"

printf '[codes]\nurl=%s\n' "$url" >"$work/site.ini"
run settings 0 '{"status": 4, "version": "17"}' update --data-dir "$work/fresh" --config "$work/site.ini"

closed="$("$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
run closed-port 1 '{"status": 3, "version": "16"}' update --data-dir "$work/closed" \
    --url "http://127.0.0.1:$closed/assets/files/codes.json"
[ "$(saved_version "$work/closed")" = 16 ] || fail "closed port: cf.dat changed"
run not-found 1 '{"status": 3, "version": "17"}' update --data-dir "$work/data" \
    --url "http://127.0.0.1:$port/elsewhere.json"
printf '%s\n' "$err" | grep -q "Not Found" || fail "not found: $err"
run off-loopback 1 '{"status": 3, "version": "16"}' update --data-dir "$work/remote" \
    --url "http://example.invalid/assets/files/codes.json"
printf '%s\n' "$err" | grep -q "refused: only https" || fail "off loopback: $err"
started=$SECONDS
run trickle 1 '{"status": 3, "version": "17"}' update --data-dir "$work/data" --timeout 1 \
    --url "http://127.0.0.1:$port/slow/codes.json"
printf '%s\n' "$err" | grep -q "did not arrive within 1 s" || fail "trickle: $err"
[ $((SECONDS - started)) -lt 20 ] || fail "trickle: took $((SECONDS - started)) s"
n=0
for address in "http://reader:s3cret@127.0.0.1:$port/elsewhere.json" \
    "http://reader:s3cret@127.0.0.1:$closed/" "http://reader:s3cret@127.0.0.1:99999/"; do
    n=$((n + 1))
    run "password in $address" 1 '{"status": 3, "version": "16"}' update --data-dir "$work/pw$n" \
        --url "$address"
    case "$err" in *s3cret*) fail "password shown: $err" ;; esac
    ! grep -rq s3cret "$work/pw$n/logs" || fail "password logged for $address"
    grep -rq 'reader:\*\*\*@' "$work/pw$n/logs" || fail "address not logged masked: $address"
done
printf '[build]\n' >"$work/empty.ini"
run no-address 1 '{"status": 3, "version": "16"}' update --data-dir "$work/none" --config "$work/empty.ini"
printf '%s\n' "$err" | grep -q "no code-table address configured" || fail "no address: $err"

for usage in "" "frobnicate" "update --url" "update extra" "update --bogus" "update --timeout 0"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" codes $usage >/dev/null 2>&1
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "bad usage '$usage': exit $rc"
done
"$cli" codes --help | grep -q "isAutoloadSuspended" || fail "help does not say the setting is ignored"
