#!/usr/bin/env bash
# The supervision soaked on a full fleet: twelve clusters of sixteen devices (every cell of the
# grid), 3 % of the answer reports hit by a transport fault of any kind, and masters unplugged
# and plugged back in while their runs go on (one of them twice, two of them out together).
# quenrix-cli run starts a test on all 192 devices and follows them to their saved results.
# Fails unless started = finished = saved = 192 with no run saved twice, no duplicate in the
# archive and one sample file per run. Prints the figures; bounded by --timeout.
#   tests/soak/soak.sh BIN_DIR [SPEED] [SEED]
set -euo pipefail
bin="$1"
speed="${2:-60}"
seed="${3:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "soak: FAILED: $*" >&2; exit 1; }
[ -x /usr/bin/time ] || fail "/usr/bin/time is needed (Debian package time)"

clusters=12
devices=16
fleet=$((clusters * devices))
faults=0.03
# Device seconds: runs start a few real seconds in and last 2400 device seconds. Each unplug
# lasts 8 real seconds.
out=$((8 * speed))
python3 - "$work/scenario.json" "$speed" "$out" <<'PY'
import json, sys
path, speed, out = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
# Real seconds from the start: the runs go from about 15 s to 60 s.
plan = [("QXM0003", 20), ("QXM0007", 26), ("QXM0008", 27), ("QXM0011", 34), ("QXM0003", 42)]
events = []
for serial, real in plan:
    at = int(real * speed)
    events.append({"at": at, "op": "unplug", "serial": serial})
    events.append({"at": at + out, "op": "replug", "serial": serial})
json.dump({"events": events}, open(path, "w"), indent=1)
PY
unplugs="$(grep -c '"unplug"' "$work/scenario.json")"

printf '[build]\ndefaultAdminPasswordMd5=0123456789abcdef0123456789abcdef\nproductWord=Quenrix\n' \
    >"$work/site.ini"
uri="sim:$clusters?devices=$devices&speed=$speed&seed=$seed&faults=$faults&scenario=$work/scenario.json"
echo "soak: $fleet devices ($clusters x $devices), faults $faults of every kind, $unplugs unplugs" \
     "of 8 s, speed $speed"
set +e
/usr/bin/time -v -o "$work/time" "$bin/quenrix-cli" run --transport "$uri" --devices all \
    --code 0011 --save-path "$work/results" --data-dir "$work/data" --config "$work/site.ini" \
    --timeout 240 >"$work/events" 2>"$work/err"
rc=$?
set -e

figure() { sed -n "s/^[[:space:]]*$1: *//p" "$work/time"; }
count() { grep -c "\"event\":\"$1\"" "$work/events" || true; }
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
log="$work/data/logs/quenrix.log"
lostSeen="$(grep -ac 'stopped answering' "$log" || true)"
givenUp="$(grep -ac 'given up' "$log" || true)"
wall="$(figure 'Elapsed (wall clock) time (h:mm:ss or m:ss)')"
peak="$(figure 'Maximum resident set size (kbytes)')"
user="$(figure 'User time (seconds)')"
system="$(figure 'System time (seconds)')"
cpu="$(python3 -c "print(f'{($user + $system) * 1000 / max($started, 1):.1f}')")"

echo "soak: exit $rc; started $started, finished $finished, saved $saved, saved twice" \
     "$savedTwice; archive $archived (duplicates $archiveDuplicates); sample files $files"
echo "soak: masters seen lost $lostSeen (of $unplugs unplugs), given up $givenUp"
echo "soak: other events: $(grep -v '"event":"\(started\|progress\|finished\|saved\|summary\)"' \
     "$work/events" | head -n 5 | tr '\n' ' ')"
echo "soak: wall $wall, peak memory $((peak / 1024)) MB, CPU ${user}s user + ${system}s system" \
     "= $cpu ms per device-run"
[ "$rc" -eq 0 ] || fail "quenrix-cli run exited $rc: $(tail -n 3 "$work/err")"
[ "$lostSeen" -ge "$unplugs" ] && [ "$givenUp" -eq 0 ] \
    || fail "of $unplugs unplugs $lostSeen seen, $givenUp masters given up"
[ "$started" -eq "$fleet" ] || fail "$started of $fleet runs started"
[ "$finished" -eq "$started" ] && [ "$saved" -eq "$started" ] \
    || fail "started $started, finished $finished, saved $saved"
[ "$savedTwice" -eq 0 ] && [ "$archiveDuplicates" -eq 0 ] || fail "duplicates"
[ "$archived" -eq "$started" ] && [ "$files" -eq "$started" ] \
    || fail "archive $archived, files $files"
echo "soak: ok"
