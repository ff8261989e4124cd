#!/usr/bin/env bash
# quenrix-cli audit after a headless run: the entries as JSON lines with their seven members,
# filtered by test and time; verify passes on the log as written and fails, naming the entry,
# on a copy edited, with an entry removed, with two swapped, and cut short.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "audit_cli: $*" >&2; exit 1; }

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
"$cli" run --transport 'sim:1?devices=2&speed=1000&seed=2' --code 0011 \
    --save-path "$work/results" --data-dir "$work/data" --config "$work/site.ini" \
    --timeout 120 >/dev/null 2>"$work/err" || fail "run: $(cat "$work/err")"

"$cli" audit list --data-dir "$work/data" >"$work/list" || fail "list"
python3 - "$work/list" <<'PY' || fail "list: $(cat "$work/list")"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
keys = {"time", "operator", "workstation", "action", "object", "before", "after"}
assert lines and all(set(l) == keys for l in lines), lines[:2]
actions = [l["action"] for l in lines]
for wanted in ("login", "test_prepared", "test_started", "result_archived", "result_saved"):
    assert wanted in actions, (wanted, actions)
assert all(l["operator"] == "Admin" for l in lines), lines
PY
test_id="$(python3 -c 'import json, sys
for l in open(sys.argv[1]):
    o = json.loads(l)["object"]
    if json.loads(l)["action"] == "result_archived":
        print(o[len("test:"):]); break' "$work/list")"
"$cli" audit list --test "$test_id" --data-dir "$work/data" >"$work/one"
[ -s "$work/one" ] && ! grep -v "\"test:$test_id\"" "$work/one" >/dev/null || fail "--test $test_id"
[ -z "$("$cli" audit list --since 2999-01-01T00:00:00Z --data-dir "$work/data")" ] || fail "--since"
[ "$("$cli" audit list --since 2000-01-01T00:00:00 --data-dir "$work/data" | wc -l)" \
    -eq "$(wc -l <"$work/list")" ] || fail "--since the past"
"$cli" audit verify --data-dir "$work/data" >/dev/null || fail "verify of the log as written"

# Each tampering on a copy of the folder: exit 1, one line on stderr naming the entry.
tamper() {
    rm -rf "$work/t" && cp -r "$work/data" "$work/t"
    python3 -c "$2" "$work/t/audit.log"
    set +e
    "$cli" audit verify --data-dir "$work/t" >/dev/null 2>"$work/verr"
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$1: exit $rc"
    [ "$(wc -l <"$work/verr")" -eq 1 ] && grep -q "$3" "$work/verr" || fail "$1: $(cat "$work/verr")"
}
tamper edited 'import sys; p=sys.argv[1]; b=open(p,"rb").read().split(b"\n"); b[1]=b[1].replace(b"\"Admin\"", b"\"Admix\""); open(p,"wb").write(b"\n".join(b))' 'entry 2 .*altered'
tamper deleted 'import sys; p=sys.argv[1]; b=open(p,"rb").read().split(b"\n"); del b[2]; open(p,"wb").write(b"\n".join(b))' 'entry 3 .*does not follow'
tamper swapped 'import sys; p=sys.argv[1]; b=open(p,"rb").read().split(b"\n"); b[1],b[2]=b[2],b[1]; open(p,"wb").write(b"\n".join(b))' 'entry 2 .*does not follow'
tamper truncated 'import sys, os; p=sys.argv[1]; os.truncate(p, os.path.getsize(p) - 40)' 'truncated'

set +e
"$cli" audit 2>/dev/null; [ $? -eq 2 ] || fail "no verb"
"$cli" audit list --since yesterday 2>/dev/null; [ $? -eq 2 ] || fail "bad --since"
"$cli" audit list --test ABC 2>/dev/null; [ $? -eq 2 ] || fail "bad --test"
set -e
echo "audit_cli: ok"
