#!/usr/bin/env bash
# The supervision soaked on a full fleet: twelve clusters of sixteen devices (every cell of the
# grid) served by quenrix-sim, 3 % of the answer reports hit by a transport fault of any kind,
# and masters unplugged for 8 s and plugged back in while their runs go on (one of them twice,
# two of them out together). quenrix-cli run starts a test on all 192 devices and follows them
# to their saved results. Fails unless started = finished = saved = 192, a master's loss was
# seen and none given up, no run was saved twice, the archive holds each run once and there is
# one sample file per run. Prints the figures; bounded by the run's --timeout.
#   tests/soak/soak.sh BIN_DIR [SPEED] [SEED]
set -euo pipefail
bin="$1"
speed="${2:-30}"
seed="${3:-7}"
work="$(mktemp -d)"
sim_pid=""
keep=""
trap '[ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; } || true; [ -n "$keep" ] || rm -rf "$work"' EXIT
# A failed soak keeps its events, log and results for a look.
fail() { keep=1; echo "soak: FAILED: $*; the run is kept in $work" >&2; exit 1; }
[ -x /usr/bin/time ] || fail "/usr/bin/time is needed (Debian package time)"

clusters=12
devices=16
fleet=$((clusters * devices))
faults=0.03
# Seconds after the last run started (and the cycles that sent the starts and saved the
# records are over): a master goes out, and comes back 8 s later. Runs last 80 s at speed 30,
# so the earliest started are still going when the last master comes back.
plan=("5 QXM0003" "9 QXM0007" "10 QXM0008" "19 QXM0011" "25 QXM0003")
unplugs=${#plan[@]}

mkfifo "$work/control"
"$bin/quenrix-sim" --listen 127.0.0.1:0 --clusters "$clusters" --devices "$devices" \
    --speed "$speed" --seed "$seed" --faults "$faults" \
    <"$work/control" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/control"
for _ in $(seq 100); do
    grep -q listening "$work/sim.out" 2>/dev/null && break
    sleep 0.05
done
address="$(sed -n 's/.*"listening":"\([^"]*\)".*/\1/p' "$work/sim.out" | head -n 1)"
[ -n "$address" ] || fail "quenrix-sim did not start: $(cat "$work/sim.err")"

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
echo "soak: $fleet devices ($clusters x $devices), faults $faults of every kind, $unplugs unplugs" \
     "of 8 s during the runs, speed $speed (a run takes $((2400 / speed)) s)"
count() { grep -c "\"event\":\"$1\"" "$work/events" 2>/dev/null || true; }
/usr/bin/time -v -o "$work/time" "$bin/quenrix-cli" run --transport "tcp://$address" \
    --devices all --code 0011 --save-path "$work/results" --data-dir "$work/data" \
    --config "$work/site.ini" --timeout 300 >"$work/events" 2>"$work/err" &
run_pid=$!
launched=$SECONDS
for _ in $(seq 1200); do
    [ "$(count started)" -ge "$fleet" ] && break
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
done
begin=$SECONDS
echo "soak: $(count started) runs started after $((SECONDS - launched)) s; unplugging"
timeline="$(for step in "${plan[@]}"; do
    echo "${step% *} unplug ${step#* }"
    echo "$((${step% *} + 8)) replug ${step#* }"
done | sort -n -s -k1,1)"
while read -r at op serial; do
    while [ $((SECONDS - begin)) -lt "$at" ]; do sleep 0.1; done
    echo "{\"op\":\"$op\",\"serial\":\"$serial\"}" >&3
done <<<"$timeline"
set +e
wait "$run_pid"
rc=$?
set -e

figure() { sed -n "s/^[[:space:]]*$1: *//p" "$work/time"; }
started="$(count started)"
finished=$(($(count finished) + $(count error)))
saved="$(grep -c '"event":"saved","device":"[^"]*","ok":true' "$work/events" || true)"
savedTwice="$(sed -n 's/.*"event":"saved","device":"\([^"]*\)".*/\1/p' "$work/events" \
    | sort | uniq -d | wc -l)"
files="$(find "$work/results" -maxdepth 1 -name '*.csv' | wc -l)"
archive="$("$bin/quenrix-cli" store export --data-dir "$work/data" --config "$work/site.ini" \
    | python3 -c 'import json, sys
tests = json.load(sys.stdin)["progress"]["completedTests"]
print(len(tests), len(tests) - len({(t["deviceID"], t["timeDateUnix"]) for t in tests}))')"
archived="${archive% *}"
archiveDuplicates="${archive#* }"
# The log file rotates at 1 MiB: a soak fills several, so every one of them is read.
logs() { cat "$work"/data/logs/quenrix.log*; }
lostSeen="$(logs | grep -ac 'stopped answering' || true)"
givenUp="$(logs | grep -ac 'given up' || true)"
longest="$(logs | sed -n 's/.*Elapsed time = \([0-9.e-]*\).*/\1/p' | sort -g | tail -n 1)"
wall="$(figure 'Elapsed (wall clock) time (h:mm:ss or m:ss)')"
peak="$(figure 'Maximum resident set size (kbytes)')"
user="$(figure 'User time (seconds)')"
system="$(figure 'System time (seconds)')"
cpu="$(python3 -c "print(f'{($user + $system) * 1000 / max($started, 1):.1f}')")"

echo "soak: exit $rc; started $started, finished $finished, saved $saved, saved twice" \
     "$savedTwice; archive $archived (duplicates $archiveDuplicates); sample files $files"
echo "soak: masters seen lost $lostSeen (of $unplugs unplugs), given up $givenUp; longest" \
     "data pass (reading every master, then showing the statuses) ${longest:-?} s"
echo "soak: other events: $(grep -v '"event":"\(started\|progress\|finished\|saved\|summary\)"' \
     "$work/events" | head -n 5 | tr '\n' ' ')"
echo "soak: quenrix-cli wall $wall, peak memory $((peak / 1024)) MB, CPU ${user}s user +" \
     "${system}s system = $cpu ms per device-run"
[ "$rc" -eq 0 ] || fail "quenrix-cli run exited $rc: $(tail -n 3 "$work/err")"
# An unplug that falls inside one long data pass is not seen as a loss at all (the master is
# back before the next pass): harmless, but the soak must see some.
[ "$lostSeen" -ge 1 ] && [ "$givenUp" -eq 0 ] \
    || fail "of $unplugs unplugs $lostSeen seen, $givenUp masters given up"
[ "$started" -eq "$fleet" ] || fail "$started of $fleet runs started"
[ "$finished" -eq "$started" ] && [ "$saved" -eq "$started" ] \
    || fail "started $started, finished $finished, saved $saved"
[ "$savedTwice" -eq 0 ] && [ "$archiveDuplicates" -eq 0 ] || fail "duplicates"
[ "$archived" -eq "$started" ] && [ "$files" -eq "$started" ] \
    || fail "archive $archived, files $files"
echo "soak: ok"
