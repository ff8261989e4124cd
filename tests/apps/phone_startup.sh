#!/usr/bin/env bash
# The phone window's start: the window shows while the store loads on its worker; once it is
# taken over the screens start, and a store that cannot be read ends the start with its
# reason, as on the desktop.
set -euo pipefail
app="$1/quenrix"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "phone_startup: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*=false'
printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\n' >"$work/site.ini"

start() {
    "$app" --setting phone --transport 'blesim:1' --data-dir "$work/$1" \
        --config "$work/site.ini" --quit-when-shown >"$work/$1.out" 2>"$work/$1.err"
}

# First start: shown, loaded, the three files written.
start first || fail "first start: exit $?: $(cat "$work/first.err")"
grep -q '^window shown after [0-9]* ms$' "$work/first.out" || fail "no window: $(cat "$work/first.out")"
grep -q '^store loaded after [0-9]* ms$' "$work/first.out" || fail "not loaded: $(cat "$work/first.out")"
for file in dv.dat gp.dat cf.dat; do
    [ -s "$work/first/$file" ] || fail "first start wrote no $file"
done

# An unreadable archive: the start ends with exit 1 and names the file.
mkdir -p "$work/damaged"
cp "$work/first/dv.dat" "$work/first/cf.dat" "$work/damaged/"
printf 'not a store' >"$work/damaged/gp.dat"
set +e
start damaged
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "damaged store: exit $rc"
grep -q 'gp.dat' "$work/damaged.err" || fail "damaged store: $(cat "$work/damaged.err")"
echo "phone_startup: ok"
