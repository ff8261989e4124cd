#!/usr/bin/env bash
# Start-up of the operator window with a data store of N archived tests (default 10,000):
# from the process start to the first paint of the main window (quenrix --quit-when-shown),
# offscreen, timed over several runs with farm-bench when it is there, else with `time`.
set -euo pipefail
bin="${1:-build/bin}"
tests="${2:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin/bench_store" --single "$tests" "$work/data" >/dev/null
command=("$bin/quenrix" --data-dir "$work/data" --transport 'sim:1' --quit-when-shown)
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*=false'
echo "== start-up to the first shown window, $tests archived tests"
if command -v farm-bench >/dev/null; then
    farm-bench -n 5 --timeout 300 -- "${command[@]}"
else
    for _ in 1 2 3; do /usr/bin/time -f '%e s wall, %M KiB peak' "${command[@]}"; done
fi
