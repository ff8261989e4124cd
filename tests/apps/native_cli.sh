#!/usr/bin/env bash
# quenrix-cli over the native device library gives what it gives over the managed access layer:
# the same devices, and runs with the same events (how often and at which percentage progress is
# reported follows the simulator's real-time clock, so only which devices report it counts). A library that cannot be loaded or lacks an entry point is
# refused with one line naming it.
set -euo pipefail
cli="$1/quenrix-cli"
library="$2"
incomplete="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "native_cli: $*" >&2; exit 1; }

fleet='sim:2?devices=3&speed=1000&seed=2'
"$cli" devices --transport "$fleet" >"$work/managed.json"
"$cli" devices --transport "native:$library?transport=$fleet" >"$work/native.json"
cmp -s "$work/managed.json" "$work/native.json" \
    || fail "devices differ: $(diff "$work/managed.json" "$work/native.json")"
# Our own library when the path is left out.
"$cli" devices --transport "native:?transport=$fleet" >"$work/default.json"
cmp -s "$work/managed.json" "$work/default.json" || fail "devices over the default library differ"

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
for how in managed native; do
    transport="$fleet"
    [ "$how" = native ] && transport="native:$library?transport=$fleet"
    "$cli" run --transport "$transport" --code 0011 --save-path "$work/$how.results" \
        --data-dir "$work/$how.data" --config "$work/site.ini" --timeout 120 \
        >"$work/$how.events" 2>"$work/$how.err" || fail "$how run: $(cat "$work/$how.err")"
    { grep -v '"event":"progress"' "$work/$how.events" | sort
      grep '"event":"progress"' "$work/$how.events" | sed -E 's/,"percent":[0-9]+//' | sort -u
    } >"$work/$how.sorted"
done
[ "$(tail -n 1 "$work/native.events")" = \
  '{"event":"summary","started":6,"finished":6,"saved":6,"errors":0}' ] \
    || fail "native summary: $(tail -n 1 "$work/native.events")"
cmp -s "$work/managed.sorted" "$work/native.sorted" \
    || fail "run events differ: $(diff "$work/managed.sorted" "$work/native.sorted")"
[ "$(ls "$work/native.results"/*.csv | wc -l)" -eq 6 ] || fail "native sample files"

# Refusals: exit 1 and one line that names the file or the entry point.
for case in "$incomplete:QX_Stop" "/nonexistent/libquenrix.so:/nonexistent/libquenrix.so"; do
    path="${case%%:*}"
    named="${case#*:}"
    set +e
    err="$("$cli" devices --transport "native:$path?transport=sim:1" 2>&1 >/dev/null)"
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$path: exit $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$path: more than one line: $err"
    printf '%s\n' "$err" | grep -qF "$named" || fail "$path: '$err' does not name $named"
done
echo "native_cli: ok"
