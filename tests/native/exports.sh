#!/usr/bin/env bash
# The library exports exactly the entry points its header declares, and nothing else.
set -euo pipefail
library="$1"
header="$2"
fail() { echo "native exports: $*" >&2; exit 1; }
documented="$(grep -oE '^QX_API [^(]*\bQX_[A-Za-z]+\(' "$header" | grep -oE 'QX_[A-Za-z]+\($' \
    | tr -d '(' | sort)"
exported="$(nm -D --defined-only "$library" | awk '{print $3}' | sort)"
[ -n "$documented" ] || fail "no entry point found in $header"
[ "$documented" = "$exported" ] \
    || fail "$(diff <(echo "$documented") <(echo "$exported") | sed 's/^/  /')"
echo "native exports: $(echo "$exported" | wc -l) entry points, as documented"
