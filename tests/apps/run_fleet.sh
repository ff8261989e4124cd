#!/usr/bin/env bash
# quenrix-cli run says what it did not do. A full grid of twelve clusters of sixteen and one
# standalone master more: the 192 devices in the grid are started and saved, the thirteenth
# master's device is an "unplaced" event, and the exit status is 1. A named device that is not
# there is "not_started" at once. A master unplugged mid-run for good loses its runs as "lost"
# events once the grace time after their expected end is over, well before the time-out.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
sim_pid=""
trap '[ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; } || true; rm -rf "$work"' EXIT
fail() { echo "run_fleet: $*" >&2; exit 1; }
count() { grep -c "\"event\":\"$1\"" "$2" || true; }
printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
run() { # NAME ARGS...: the events in $work/NAME.events, the exit status in $rc
    local name="$1"
    shift
    set +e
    "$bin/quenrix-cli" run --code 0011 --save-path "$work/$name.results" \
        --data-dir "$work/$name.data" --config "$work/site.ini" "$@" \
        >"$work/$name.events" 2>"$work/$name.err"
    rc=$?
    set -e
}

run full --transport 'sim:12?devices=16&standalone=1&speed=1000' --devices all --timeout 150
[ "$rc" -eq 1 ] || fail "full grid: exit $rc: $(cat "$work/full.err")"
summary="$(tail -n 1 "$work/full.events")"
[ "$summary" = '{"event":"summary","started":192,"finished":192,"saved":192,"errors":0}' ] \
    || fail "full grid: $summary"
[ "$(ls "$work/full.results"/*.csv | wc -l)" -eq 192 ] || fail "full grid: sample files"
unplaced="$(grep '"event":"unplaced"' "$work/full.events")"
[ "$(echo "$unplaced" | wc -l)" -eq 1 ] || fail "full grid: $unplaced"
echo "$unplaced" | grep -q '"master":"QXM0013","reason":"master QXM0013 has no free column' \
    || fail "full grid: $unplaced"
grep -q 'unplaced or not started' "$work/full.err" || fail "full grid: $(cat "$work/full.err")"

start=$SECONDS
run named --transport 'sim:1?speed=1000' --devices 0123456789ABCDEF --timeout 120
[ "$rc" -eq 1 ] || fail "named: exit $rc"
grep -q '{"event":"not_started","device":"0123456789ABCDEF","reason":"no such device"}' \
    "$work/named.events" || fail "named: $(cat "$work/named.events")"
[ $((SECONDS - start)) -lt 30 ] || fail "named: took $((SECONDS - start)) s"

mkfifo "$work/control"
"$bin/quenrix-sim" --listen 127.0.0.1:0 --clusters 3 --devices 3 --speed 200 --seed 5 \
    <"$work/control" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/control"
for _ in $(seq 100); do
    grep -q listening "$work/sim.out" 2>/dev/null && break
    sleep 0.05
done
address="$(sed -n 's/.*"listening":"\([^"]*\)".*/\1/p' "$work/sim.out" | head -n 1)"
[ -n "$address" ] || fail "quenrix-sim did not start: $(cat "$work/sim.err")"
start=$SECONDS
set +e
"$bin/quenrix-cli" run --transport "tcp://$address" --code 0011 --save-path "$work/lost.results" \
    --data-dir "$work/lost.data" --config "$work/site.ini" --timeout 150 --grace 2 \
    >"$work/lost.events" 2>"$work/lost.err" &
run_pid=$!
set -e
# Two progress steps of each of the nine runs: the runs' pace is known before their master goes.
for _ in $(seq 600); do
    [ "$(count progress "$work/lost.events" 2>/dev/null)" -ge 18 ] && break
    sleep 0.1
done
echo '{"op":"unplug","serial":"QXM0002"}' >&3
set +e
wait "$run_pid"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "lost: exit $rc: $(cat "$work/lost.err")"
[ $((SECONDS - start)) -lt 60 ] || fail "lost: took $((SECONDS - start)) s"
[ "$(count lost "$work/lost.events")" -eq 3 ] || fail "lost: $(cat "$work/lost.events")"
[ "$(grep -c '"reason":"master QXM0002 unreachable"' "$work/lost.events")" -eq 3 ] \
    || fail "lost: reasons"
summary="$(tail -n 1 "$work/lost.events")"
[ "$summary" = '{"event":"summary","started":9,"finished":6,"saved":6,"errors":0}' ] \
    || fail "lost: $summary"
echo "run_fleet: ok"
