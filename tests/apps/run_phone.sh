#!/usr/bin/env bash
# quenrix-cli run --setting phone on simulated BLE devices: the run ends and is archived
# exactly once, also when the link drops often and the device is reconnected mid-run; and
# the platform's own Bluetooth starts and reports cleanly where there is no adapter.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "run_phone: $*" >&2; exit 1; }

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"

# One run per case: transport, then how many archived copies the store must hold.
run() {
    local name="$1" transport="$2"
    set +e
    "$cli" run --setting phone --transport "$transport" --code 0011 \
        --save-path "$work/$name/results" --data-dir "$work/$name/data" \
        --config "$work/site.ini" --timeout 150 >"$work/$name.events" 2>"$work/$name.err"
    local rc=$?
    set -e
    [ "$rc" -eq 0 ] || fail "$name: exit $rc: $(cat "$work/$name.err")"
    local summary
    summary="$(tail -n 1 "$work/$name.events")"
    [ "$summary" = '{"event":"summary","started":1,"finished":1,"saved":1,"errors":0}' ] \
        || fail "$name: summary: $summary"
    "$cli" store export --data-dir "$work/$name/data" --config "$work/site.ini" \
        >"$work/$name.store"
    python3 - "$work/$name.store" "$name" <<'PY'
import json, sys
store = json.load(open(sys.argv[1]))
tests = store["progress"]["completedTests"]
if len(tests) != 1:
    sys.exit(f"run_phone: {sys.argv[2]}: {len(tests)} archived copies, not 1")
PY
}

run quiet 'blesim:1?speed=600&drops=0.002&seed=3'
# Three drops in one run: nothing is lost, nothing archived twice.
run drops 'blesim:2?speed=900&drops=0.05&seed=3'

# The platform's central: no crash and a clear line whatever the machine has.
set +e
timeout 60 "$cli" run --setting phone --transport ble --code 0011 --save-path "$work/ble/r" \
    --data-dir "$work/ble/data" --config "$work/site.ini" --timeout 20 \
    >"$work/ble.events" 2>"$work/ble.err"
rc=$?
set -e
[ "$rc" -eq 0 ] || [ "$rc" -eq 1 ] || fail "ble: exit $rc: $(cat "$work/ble.err")"
[ "$rc" -eq 0 ] || grep -q '^quenrix-cli run: ' "$work/ble.err" || fail "ble: no reason given"

# Bad usage.
set +e
"$cli" run --setting phone --transport 'blesim:0' --code 0011 --save-path "$work/r3" \
    --data-dir "$work/d3" --config "$work/site.ini" 2>/dev/null
[ $? -eq 1 ] || fail "blesim:0 accepted"
"$cli" run --setting phone --transport 'blesim:1' --devices A,B --code 0011 2>/dev/null
[ $? -eq 2 ] || fail "two devices accepted"
set -e
echo "run_phone: ok"
