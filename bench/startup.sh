#!/usr/bin/env bash
# Start-up of the operator window with a data store of N archived tests (default 10,000) and
# with an empty one: quenrix --quit-when-shown prints when the window was first painted and
# when the login was offered (the store loaded on its worker), both from the start of main;
# the process's wall time and peak memory come from /usr/bin/time (or farm-bench when there).
set -euo pipefail
bin="${1:-build/bin}"
tests="${2:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin/bench_store" --single "$tests" "$work/data" >/dev/null
mkdir -p "$work/empty"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*=false'
for folder in data empty; do
    command=("$bin/quenrix" --data-dir "$work/$folder" --transport 'sim:1' --quit-when-shown)
    if [ "$folder" = data ]; then
        echo "== start-up, $tests archived tests"
    else
        echo "== start-up, empty store"
    fi
    for _ in 1 2 3; do "${command[@]}" | tr '\n' ' '; echo; done
    if command -v farm-bench >/dev/null; then
        farm-bench -n 5 --timeout 300 -- "${command[@]}"
    else
        for _ in 1 2 3; do /usr/bin/time -f '%e s wall, %M KiB peak' "${command[@]}"; done
    fi
done
