#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, JOBS at a time, and fails on any
# finding. Each target starts from its committed seeds (fuzz/corpus/NAME) and from what earlier
# runs grew (BUILD/corpus-long/NAME, outside the source tree, kept between runs). A crash,
# leak, time-out or out-of-memory input lands in BUILD/findings/ and fails the run.
# Usage: scripts/fuzz-long.sh BUILD SECONDS JOBS [TARGET...]   (no TARGET: every fuzz_* of BUILD)
set -euo pipefail
build="$1"
seconds="$2"
jobs="$3"
shift 3
here="$(cd "$(dirname "$0")/.." && pwd)"
grown="$build/corpus-long"
findings="$build/findings"
logs="$build/fuzz-long-logs"
mkdir -p "$grown" "$findings" "$logs"
rm -f "$logs"/*.status

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for binary in "$build"/bin/fuzz_*; do
        [ -x "$binary" ] && targets+=("$(basename "$binary")")
    done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz-long: no fuzz targets in $build/bin" >&2; exit 1; }

run() {
    local name="$1"
    mkdir -p "$grown/$name"
    "$build/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$grown/$name" "$here/fuzz/corpus/$name" >"$logs/$name.log" 2>&1
}

echo "fuzz-long: ${#targets[@]} targets, $seconds s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    ( run "$name"; echo $? >"$logs/$name.status" ) &
    running=$((running + 1))
done
wait

failed=0
printf '%-22s %14s %10s %s\n' target executions exec/s result
for name in "${targets[@]}"; do
    rc="$(cat "$logs/$name.status" 2>/dev/null || echo 1)"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$logs/$name.log" | tail -1)"
    result=ok
    if [ "$rc" -ne 0 ]; then
        result="FAILED (exit $rc, log $logs/$name.log)"
        failed=1
    fi
    printf '%-22s %14s %10s %s\n' "$name" "${runs:-?}" "${rate:-?}" "$result"
done
if ls "$findings"/* >/dev/null 2>&1; then
    echo "fuzz-long: findings in $findings:" >&2
    ls "$findings" >&2
    failed=1
fi
exit "$failed"
