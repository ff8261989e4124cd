#!/usr/bin/env bash
# quenrix-cli without --data-dir and --config: the data folder is the XDG data home's
# quenrix/, the site settings the XDG config home's quenrix/site.ini; the options still win.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "standard_places: $*" >&2; exit 1; }

export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CONFIG_HOME/quenrix"
printf '[build]\ndefaultAdminPasswordMd5=11111111111111111111111111111111\n' \
    >"$XDG_CONFIG_HOME/quenrix/site.ini"
printf '[build]\ndefaultAdminPasswordMd5=22222222222222222222222222222222\n' >"$work/other.ini"

"$cli" store export >"$work/first.json"
grep -q '"userpassword": "11111111111111111111111111111111"' "$work/first.json" \
    || fail "the config home's site.ini was not read"
"$cli" store export --config "$work/other.ini" >"$work/other.json"
grep -q '"userpassword": "22222222222222222222222222222222"' "$work/other.json" \
    || fail "--config did not win over the config home"

"$cli" store import "$work/first.json"
[ -f "$XDG_DATA_HOME/quenrix/dv.dat" ] || fail "import without --data-dir: not in the data home"
"$cli" store import "$work/first.json" --data-dir "$work/elsewhere"
[ -f "$work/elsewhere/dv.dat" ] || fail "--data-dir did not win over the data home"
echo "standard_places: ok"
