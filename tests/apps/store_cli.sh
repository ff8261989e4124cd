#!/usr/bin/env bash
# quenrix-cli store export/import as a user runs them: stores written by .NET's
# BinaryFormatter print exactly as the fixture dumps them, an empty folder prints the first
# start's defaults and stays empty, import followed by export gives the input back, and a
# damaged file fails with one line and is left as it was.
set -euo pipefail
cli="$1/quenrix-cli"
golden="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '[build]\ndefaultAdminPasswordMd5=BB97206A1DB77492E401186C3153502F\n' >"$work/site.ini"
fail() { echo "store_cli: $*" >&2; exit 1; }

for variant in default rich rich-autoprops; do
    cp -r "$golden/$variant" "$work/$variant"
    before="$(cd "$work/$variant" && ls -l --time-style=full-iso)"
    "$cli" store export --data-dir "$work/$variant" --config "$work/site.ini" >"$work/out.json"
    cmp "$work/out.json" "$golden/$variant/export.json" || fail "$variant: export differs"
    [ "$(cd "$work/$variant" && ls -l --time-style=full-iso)" = "$before" ] || fail "$variant: export wrote"
done

mkdir "$work/empty"
"$cli" store export --data-dir "$work/empty" --config "$work/site.ini" >"$work/out.json"
cmp "$work/out.json" "$golden/default/export.json" || fail "first-start defaults differ"
[ -z "$(ls -A "$work/empty")" ] || fail "export of an empty folder wrote files"

"$cli" store import "$golden/rich/export.json" --data-dir "$work/imported"
[ "$(ls "$work/imported" | tr '\n' ' ')" = "cf.dat dv.dat gp.dat store.lock " ] || fail "import: files"
"$cli" store export --data-dir "$work/imported" --config "$work/site.ini" >"$work/out.json"
cmp "$work/out.json" "$golden/rich/export.json" || fail "import then export differs"

# A damaged archive: exit 1, one line naming the file and the offset, the file untouched.
head -c 5000 "$golden/rich/gp.dat" >"$work/rich/gp.dat"
cp "$work/rich/gp.dat" "$work/damaged.dat"
set +e
err="$("$cli" store export --data-dir "$work/rich" --config "$work/site.ini" 2>&1 >/dev/null)"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "damaged: exit $rc"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "damaged: more than one line: $err"
printf '%s\n' "$err" | grep -q "rich/gp.dat: offset [0-9]*: " || fail "damaged: message: $err"
cmp "$work/rich/gp.dat" "$work/damaged.dat" || fail "damaged: file changed"
[ "$(ls "$work/rich" | tr '\n' ' ')" = "cf.dat dump.json dv.dat export.json gp.dat " ] \
    || fail "damaged: files moved"

# Bad input and bad usage.
printf '{"basicParamsData": {"version": "102"}}' >"$work/bad.json"
set +e
err="$("$cli" store import "$work/bad.json" --data-dir "$work/bad" 2>&1 >/dev/null)"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "bad json: exit $rc"
printf '%s\n' "$err" | grep -q "basicParamsData.version" || fail "bad json: message: $err"
[ ! -e "$work/bad" ] || fail "bad json: wrote"
set +e
"$cli" store frobnicate 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "bad usage: exit $rc"
echo "store_cli: ok"
