#!/usr/bin/env bash
# Delivery soaked behind the supervision: quenrix-cli run on sim:12?devices=16&speed=1000 with
# all three laboratory systems configured on loopback (an HL7 receiver over MLLP, an ASTM
# receiver, an HTTPS FHIR endpoint that answers 500 to every twentieth request: the flapping
# one), then quenrix-cli outbox send until nothing is pending. Fails unless started = archived
# = delivered per destination and each receiver saw every run's id. Prints the figures.
#   tests/soak/soak_delivery.sh BIN_DIR
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
python=/usr/bin/python3
work="$(mktemp -d)"
pids=()
keep=""
cleanup() {
    exec 4>&- 5>&- 6>&- 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    [ -n "$keep" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { keep=1; echo "soak_delivery: FAILED: $*; kept in $work" >&2; exit 1; }
"$python" -c 'import hl7.mllp' 2>/dev/null || fail "python3-hl7 is needed"

# Each receiver keeps going until its standard input (a fifo held open here) closes; its port
# is left in $port.
start() { # name fd command...
    local name="$1" fd="$2"
    shift 2
    mkfifo "$work/$name.in"
    "$@" <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    eval "exec $fd>\"$work/$name.in\""
    for _ in $(seq 200); do
        grep -q '^PORT ' "$work/$name.out" 2>/dev/null && break
        sleep 0.05
    done
    port="$(sed -n 's/^PORT //p' "$work/$name.out" | head -n 1)"
}
flapping="$("$python" -c "print(','.join((['accept'] * 19 + ['500']) * 40))")"
mkdir -p "$work/fhir"
start hl7 4 "$python" "$here/tests/app/delivery/mllp_server.py" --connections 0
hl7Port="$port"
start astm 5 "$python" "$here/tests/support/astm_receiver.py" --sessions 0
astmPort="$port"
start fhir 6 "$python" "$here/tests/app/delivery/fhir_server.py" "$work/fhir" --requests 0 \
    --mode "$flapping"
fhirPort="$port"
[ -n "$hl7Port" ] && [ -n "$astmPort" ] && [ -n "$fhirPort" ] || fail "a receiver did not start"

cat >"$work/site.ini" <<INI
[build]
defaultAdminPasswordMd5=0123456789abcdef0123456789abcdef
productWord=Quenrix
[hl7]
host=127.0.0.1
port=$hl7Port
[astm]
host=127.0.0.1
port=$astmPort
[fhir]
baseUrl=https://127.0.0.1:$fhirPort/r4
caFile=$work/fhir/cert.pem
INI
common=(--data-dir "$work/data" --config "$work/site.ini")
# The destinations are configured before the first run is archived.
"$bin/quenrix-cli" outbox send "${common[@]}" >/dev/null
begin=$SECONDS
set +e
"$bin/quenrix-cli" run --transport 'sim:12?devices=16&speed=1000' --devices all --code 0011 \
    --save-path "$work/results" "${common[@]}" --timeout 300 >"$work/events" 2>"$work/run.err"
rc=$?
"$bin/quenrix-cli" outbox send --until-empty --timeout 600 "${common[@]}" >"$work/sent" \
    2>"$work/send.err"
sendRc=$?
set -e
started="$(grep -c '"event":"started"' "$work/events" || true)"
archived="$("$bin/quenrix-cli" store export "${common[@]}" 2>/dev/null \
    | "$python" -c 'import json, sys; print(len(json.load(sys.stdin)["progress"]["completedTests"]))')"
"$bin/quenrix-cli" outbox list "${common[@]}" >"$work/list"
state() { grep "\"destination\":\"$1\"" "$work/list" | grep -c "\"state\":\"$2\"" || true; }
received() { # distinct ids a receiver saw, and all it saw
    case "$1" in
    hl7) sed -n 's/^MESSAGE //p' "$work/hl7.out" ;;
    astm) sed -n 's/^RECORD H|[^|]*|\([^|]*\)|.*/\1/p' "$work/astm.out" ;;
    fhir) sed -n 's/^KEY //p' "$work/fhir.out" ;;
    esac | sort | uniq | wc -l
}
retried="$(grep -c '"state":"pending"' "$work/sent" || true)"
echo "soak_delivery: run exit $rc, send exit $sendRc after $((SECONDS - begin)) s; started" \
     "$started, archived $archived; attempts that failed for now $retried"
ok=1
for d in hl7 astm fhir; do
    delivered="$(state "$d" delivered)"
    distinct="$(received "$d")"
    echo "soak_delivery: $d delivered $delivered, refused $(state "$d" refused), pending" \
         "$(state "$d" pending); the receiver saw $distinct distinct ids"
    [ "$delivered" -eq "$started" ] && [ "$distinct" -eq "$started" ] || ok=""
done
[ "$rc" -eq 0 ] || fail "quenrix-cli run exited $rc: $(tail -n 3 "$work/run.err")"
[ "$sendRc" -eq 0 ] || fail "quenrix-cli outbox send exited $sendRc: $(tail -n 3 "$work/send.err")"
[ "$started" -gt 0 ] && [ "$archived" -eq "$started" ] || fail "started $started, archived $archived"
[ -n "$ok" ] || fail "not every run reached every destination"
echo "soak_delivery: ok"
