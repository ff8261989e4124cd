#!/usr/bin/env bash
# quenrix-cli run against quenrix-sim over the report bridge; while the runs are in
# progress one master is unplugged and plugged back in. Its devices are picked up again
# from their memory records, and every started run is still saved exactly once.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "run_unplug: $*" >&2; exit 1; }

mkfifo "$work/control"
"$bin/quenrix-sim" --listen 127.0.0.1:0 --clusters 3 --devices 3 --speed 300 --seed 5 \
    <"$work/control" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/control"
for _ in $(seq 100); do
    grep -q listening "$work/sim.out" 2>/dev/null && break
    sleep 0.05
done
address="$(sed -n 's/.*"listening":"\([^"]*\)".*/\1/p' "$work/sim.out" | head -n 1)"
[ -n "$address" ] || fail "quenrix-sim did not start: $(cat "$work/sim.err")"
master="$("$bin/quenrix-cli" devices --transport "tcp://$address" \
    | sed -n 's/.*"clusters":\[{"serial":"[^"]*"[^]]*\]},{"serial":"\([^"]*\)".*/\1/p')"
[ -n "$master" ] || fail "no second master listed"

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
"$bin/quenrix-cli" run --transport "tcp://$address" --code 0011 --save-path "$work/results" \
    --data-dir "$work/data" --config "$work/site.ini" --timeout 150 >"$work/events" 2>"$work/err" &
run_pid=$!

for _ in $(seq 600); do
    grep -q '"event":"progress"' "$work/events" 2>/dev/null && break
    sleep 0.1
done
grep -q '"event":"progress"' "$work/events" || fail "no run in progress: $(cat "$work/err")"
echo "{\"op\":\"unplug\",\"serial\":\"$master\"}" >&3
sleep 3
echo "{\"op\":\"replug\",\"serial\":\"$master\"}" >&3

set +e
wait "$run_pid"
rc=$?
set -e
summary="$(tail -n 1 "$work/events")"
[ "$rc" -eq 0 ] || fail "exit $rc, $summary: $(cat "$work/err")"
started="$(echo "$summary" | sed -n 's/.*"started":\([0-9]*\).*/\1/p')"
saved="$(echo "$summary" | sed -n 's/.*"saved":\([0-9]*\).*/\1/p')"
[ "$started" -eq 9 ] && [ "$saved" -eq 9 ] || fail "summary: $summary"
[ "$(ls "$work/results"/*.csv | wc -l)" -eq 9 ] || fail "sample files: $(ls "$work/results")"
echo "run_unplug: ok"
