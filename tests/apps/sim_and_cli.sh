#!/usr/bin/env bash
# quenrix-sim serving the report bridge and quenrix-cli listing its fleet through it, as a
# user tries them from a shell; then a control line unplugs a master and the listing shrinks.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

mkfifo "$work/control"
"$bin/quenrix-sim" --listen 127.0.0.1:0 --clusters 2 --devices 3 --seed 7 \
    <"$work/control" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/control" # keep the control channel open

for _ in $(seq 100); do
    grep -q listening "$work/sim.out" 2>/dev/null && break
    sleep 0.05
done
address="$(sed -n 's/.*"listening":"\([^"]*\)".*/\1/p' "$work/sim.out" | head -n 1)"
[ -n "$address" ] || { echo "quenrix-sim did not start: $(cat "$work/sim.err")"; exit 1; }

listing="$("$bin/quenrix-cli" devices --transport "tcp://$address")"
echo "$listing" | grep -q '"clusters":\[{"serial":' || { echo "bad listing: $listing"; exit 1; }
[ "$(echo "$listing" | grep -o '"key":' | wc -l)" -eq 6 ] || { echo "want 6 devices: $listing"; exit 1; }

first="$(echo "$listing" | sed -n 's/^{"clusters":\[{"serial":"\([^"]*\)".*/\1/p')"
echo "{\"op\":\"unplug\",\"serial\":\"$first\"}" >&3
for _ in $(seq 100); do
    grep -q '"ok":' "$work/sim.out" && break
    sleep 0.05
done
grep -q '"ok":true' "$work/sim.out" || { echo "control line refused: $(cat "$work/sim.out")"; exit 1; }
after="$("$bin/quenrix-cli" devices --transport "tcp://$address")"
[ "$(echo "$after" | grep -o '"key":' | wc -l)" -eq 3 ] || { echo "want 3 devices: $after"; exit 1; }

# A bridge that is not there is a failure of the operation, with one line on stderr.
set +e
"$bin/quenrix-cli" devices --transport tcp://127.0.0.1:1 2>"$work/err.txt"
code=$?
set -e
[ "$code" -eq 1 ] || { echo "want exit 1, got $code"; exit 1; }
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || { echo "want one line: $(cat "$work/err.txt")"; exit 1; }
echo "sim and cli agree"
