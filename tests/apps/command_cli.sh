#!/usr/bin/env bash
# quenrix-cli command over the in-process simulator: one line a command with its arguments,
# the exit code and result wanted and the answer's fields in order; then the refusals and the
# trace of a polled fleet.
set -euo pipefail
bin="$1"
cli="$bin/quenrix-cli"
sim="sim:2?devices=3"
key="$("$cli" devices --transport "$sim" | python3 -c \
    'import json,sys; print(json.load(sys.stdin)["clusters"][1]["devices"][2]["key"])')"

check() { # exit result fields NAME [ARG=VALUE ...]
    local want_exit="$1" want_result="$2" want_fields="$3"
    shift 3
    set +e
    out="$("$cli" command --transport "$sim" --device "$key" "$@")"
    code=$?
    set -e
    [ "$code" -eq "$want_exit" ] || { echo "$*: exit $code, want $want_exit: $out"; exit 1; }
    echo "$out" | python3 -c '
import json, sys
want_result, want_fields, what = int(sys.argv[1]), sys.argv[2], sys.argv[3]
doc = json.load(sys.stdin)
assert list(doc) == ["result", "resultText", "answer"], (what, list(doc))
assert doc["result"] == want_result, (what, doc)
fields = ",".join(doc["answer"])
assert fields == want_fields, (what, fields, want_fields)
' "$want_result" "$want_fields" "$*"
}

status=status,assayStatus,uSecFromStart,uPercentComplete,uTemp,uCntPoints,Flags,uPercentBatteryCharge,uLastError,uCntErrors,uPretreatmentStep,uNpressPoint
check 0 0 nProtocolVersion,nHardwareVersion,nFirmwareVersion,nProductionMonth,nProductionYear,nSerial,nRevision,nCommandMaxSize,nCntDetChannels,nCntHeatChannels,nFirmwareRevisionFlag,szMfgSerial GET_DEVICE_INFO
check 0 0 "$status" GET_DEVICE_STATUS
check 0 0 ads GET_DEVICE_STATUS_BUFFERED
check 0 0 cntDevices,records ENUMERATE
check 0 0 cntPoints,points GET_PD_DATA from=0 cnt=10
check 0 0 "" GET_PD_DATA op=3 counter=0
check 0 0 cntReaded,bytesOut GET_ASSAY_INFO from=28 cnt=24
check 0 0 cntWritted WRITE_ASSAY from=32 bytes=5341
check 0 0 "" SET_ASSAY_STATUS stat=2
check 0 0 Alpha,Beta,AccelX,AccelY,AccelZ GET_INCLINATION
check 0 0 cntReaded,bytesOut GET_NVM_DATA cnt=80
check 0 0 cntWritted SET_NVM_DATA from=45 bytes=00
check 0 0 reason CONFIRM ct=255
check 0 0 cntReaded,errors GET_ERRORS cnt=5
check 0 0 "" GET_ERRORS op=2
check 0 0 "" SET_DISPLAYED_DATA dt=2 nVolume=3 nDuration=1
check 0 0 Status,Voltage,Current,Temp,CurrentMah,TotalMah,IRes,Health GET_POWER_INFO
check 0 0 iTempCurrent,iTempSet,nPWM,nRawAdc,tempControl GET_HEATER_DATA nChannel=0
check 0 0 iP,iI,iD,iIWindow,nILimit,nMaxPWM,iTempOffset,iTemp GET_HEATER_PARAM nChannel=1
check 0 0 "" SET_HEATER_PARAM nChannel=1 iP=1200
check 0 0 "" HEAT_CONTROL control=0
check 0 0 iVal1,iVal2,iVal3,iVal4 GET_RAW_DETECTOR_DATA
check 0 0 "" DETECTOR_CONTROL nType=1 bLedState=0
check 1 4 "" SET_TEST_STATE op=2
check 1 2 "" ERROR_RESET

# The cartridge block's read answers what the block holds, byte for byte.
out="$("$cli" command --transport "$sim" --device "$key" GET_ASSAY_INFO from=0 cnt=52 --trace)"
echo "$out" | python3 -c '
import json, sys
doc = json.load(sys.stdin)
assert doc["answer"]["cntReaded"] == 52 and len(doc["answer"]["bytesOut"]) == 104, doc
reports = doc["reports"]
assert [r["dir"] for r in reports][:2] == ["out", "in"], reports
assert all(len(r["hex"]) == 128 for r in reports), reports
assert reports[0]["t"] == 0 and all(r["t"] >= 0 for r in reports), reports
assert reports[0]["hex"][14:16] == "37", reports[0]  # GET_ASSAY_INFO is 55
'

# Bad usage is 2 with one line on stderr; a device that is not there is 1.
refuse() { # exit message ARGS...
    local want="$1" says="$2"
    shift 2
    set +e
    "$cli" command "$@" >/dev/null 2>"$bin/command_cli.err"
    code=$?
    set -e
    [ "$code" -eq "$want" ] || { echo "$*: exit $code, want $want"; exit 1; }
    grep -q "$says" "$bin/command_cli.err" || { echo "$*: $(cat "$bin/command_cli.err")"; exit 1; }
}
refuse 2 "nChannel must be from 0 to 255" --transport "$sim" --device "$key" GET_HEATER_DATA nChannel=300
refuse 2 "has no parameter 'speed'" --transport "$sim" --device "$key" GET_DEVICE_STATUS speed=2
refuse 2 "is not a command" --transport "$sim" --device "$key" GET_EVERYTHING
refuse 2 "takes 1 to 60 bytes" --transport "$sim" --device "$key" WRITE_ASSAY bytes="$(printf 'AB%.0s' $(seq 61))"
refuse 2 "device KEY is needed" --transport "$sim" GET_DEVICE_STATUS
refuse 1 "no device 12345 on" --transport "$sim" --device 12345 GET_DEVICE_STATUS
refuse 2 "a native: transport cannot carry this" --transport "native:?transport=$sim" \
    --device "$key" GET_DEVICE_STATUS
# The trace over a native library would poll nothing and say nothing.
set +e
"$cli" trace --transport "native:?transport=$sim" --seconds 0.1 >/dev/null 2>"$bin/command_cli.err"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "trace over native: exit $code, want 2"; exit 1; }
[ "$(wc -l <"$bin/command_cli.err")" -eq 1 ] || { cat "$bin/command_cli.err"; exit 1; }
grep -q "a native: transport cannot carry this" "$bin/command_cli.err"
rm -f "$bin/command_cli.err"

# The trace of a polled fleet: JSON lines of both directions from both masters.
"$cli" trace --transport "sim:2?devices=2" --seconds 1.5 | python3 -c '
import json, sys
lines = [json.loads(l) for l in sys.stdin if l.strip()]
assert lines, "no reports"
links = {l["link"] for l in lines}
assert len(links) == 2, links
assert {l["dir"] for l in lines} == {"out", "in"}
assert "GET_DEVICE_STATUS" in {l["command"] for l in lines}
seqs = [l["seq"] for l in lines]
assert seqs == sorted(seqs), "out of order"
'
echo ok
