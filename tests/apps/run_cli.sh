#!/usr/bin/env bash
# quenrix-cli run on a simulated fleet of three clusters, with injected transport faults:
# every run that starts ends, is saved as a sample file once, and the summary says so.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "run_cli: $*" >&2; exit 1; }

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
set +e
"$cli" run --transport 'sim:3?devices=4&speed=1000&seed=2&faults=0.05' --code 0011 \
    --save-path "$work/results" --data-dir "$work/data" --config "$work/site.ini" \
    --timeout 120 >"$work/events" 2>"$work/err"
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "exit $rc: $(cat "$work/err")"
summary="$(tail -n 1 "$work/events")"
[ "$summary" = '{"event":"summary","started":12,"finished":12,"saved":12,"errors":0}' ] \
    || fail "summary: $summary"
[ "$(grep -c '"event":"started"' "$work/events")" -eq 12 ] || fail "started events"
[ "$(grep -c '"event":"saved"' "$work/events")" -eq 12 ] || fail "saved events"
[ "$(ls "$work/results"/*.csv | wc -l)" -eq 12 ] || fail "sample files: $(ls "$work/results")"
# Each run is in the archive once.
archived="$("$cli" store export --data-dir "$work/data" --config "$work/site.ini" \
    | python3 -c 'import json, sys
tests = json.load(sys.stdin)["progress"]["completedTests"]
print(len(tests), len({(t["deviceID"], t["timeDateUnix"]) for t in tests}))')"
[ "$archived" = "12 12" ] || fail "archive: $archived"

# Bad usage and a wrong code.
set +e
"$cli" run --code 0011 2>/dev/null; [ $? -eq 2 ] || fail "missing transport"
"$cli" run --transport 'sim:1' --code 9999 --save-path "$work/r2" --data-dir "$work/d2" \
    --config "$work/site.ini" 2>/dev/null
[ $? -eq 1 ] || fail "wrong code"
set -e
echo "run_cli: ok"
