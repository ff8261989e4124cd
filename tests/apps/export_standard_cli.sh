#!/usr/bin/env bash
# quenrix-cli export rdml|hl7|fhir as a user runs it: a store of a finished and a failed test,
# the files written and read back by the tools laboratories use (python3-hl7, xmllint against
# the RDML schema, the FHIR validator when the test set-up could install it); the failures
# exit 1 with one line, bad usage 2.
set -euo pipefail
cli="$1/quenrix-cli"
src="$2"                 # tests/records/exports
validator_modules="$3"   # node_modules of the FHIR validator ("" or missing: that check skips)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "export_standard_cli: $*" >&2; exit 1; }

/usr/bin/python3 - "$work/store.json" <<'PY'
import json, sys
user = {"username": "operator", "userpassword": "bb97206a1db77492e401186c3153502f", "isAdmin": True,
        "fullName": "", "passport": "", "date_of_birth": "", "email": "", "phone": "", "doctors_name": "",
        "doctors_email": "", "clinic_address": "", "gender": "", "clinic_name": ""}
def point(r, c, raw): return {"X": r, "Y": 0.5, "RawY": raw}
def test(status, start, cartridge, states, times):
    return {"id": "T", "preset": None, "startDate": "", "startTime": "", "deviceID": "DEV1",
            "cartridgeID": cartridge, "status": status,
            "deviceStatus": {"status": 8, "assayStatus": 7, "uSecFromStart": 0, "uPercentComplete": 100, "uTemp": 950,
                             "uCntPoints": 3, "Flags": 0, "uPercentBatteryCharge": 90, "uLastError": 0, "uCntErrors": 0,
                             "uPretreatmentStep": 0, "uNpressPoint": 0},
            "profileName": "", "timeDateUnix": start, "timeDateUnixAmplificationStarted": -1, "errorCode": 7,
            "myEmail": "", "doctorsEmail": "", "res1": 0, "res2": 0, "res3": 0, "res4": 0, "treshhold": 120,
            "timeToTest": 0, "ampTime": 40, "percent": 0, "type1": 3, "type2": 4, "type3": 0, "type4": 0,
            "points1": "", "points2": "", "points3": "", "points4": "",
            "sample": {"User": "someone", "DateTimeStart": None, "Time": None, "Id": "X", "Barcode": "B",
                       "Threshold": 120, "States": states, "Channels": [0, 3, 8, 8], "ThresholdTimes": times,
                       "Status": 1,
                       "Points": [[point(r, c, 1000 + 10 * r + c) for c in range(4)] for r in range(3)]},
            "hasPoints": True, "cntPoints": 3, "knownTest": True, "pointsStamp": 0, "isErrorSaved": False,
            "showMarker": False, "isLisSaved": False}
params = {"version": 102, "param_selectedLang": "English", "type1": 0, "type2": 4, "type3": 3, "type4": 0,
          "treshhold": 30, "ampTime": 35, "autoPosition": True, "savePath": sys.argv[1].replace("store.json", "results"),
          "isBluetooth": False, "curSmoothAlg": 0, "showIntro": True, "antiAliasing": True, "doctors_email": "",
          "isTutorialEnabled": True, "isNonDirect": True, "saveAllTests": False, "exportToLis": False,
          "isThreeCovid": False, "isDefaultKey": False, "default_code": "", "isCorporate": False, "isManual": False,
          "isDirectNew": False, "isPuncture": False, "isSaliva": False, "isAutoloadSuspended": False,
          "isThreeCovidNew": 0, "ng_multiplier": 1, "numClusters": 2}
store = {"basicParamsData": params,
         "progress": {"currentUser": user, "users": [user],
                      "completedTests": [test(12, 1709629622, "AB|12^x\u0000", [1, 1, 0, 0], ["0001-01-01T00:12:30+00:00", "0001-01-01T00:14:00+00:00", None, None]),
                                         test(3, 1709633222, "CD34", [1, 1, 0, 0], ["0001-01-01T00:12:30+00:00", None, None, None])],
                      "assignedGadgets": [], "currentTest": None, "gadgetDict": {}, "uidToManufact": {"DEV1": "00M-77\u0000"}},
         "basicCodes": {"version": "16", "delivery": "505", "shortCodes": [], "longCodes": [], "temperatures": []}}
json.dump(store, open(sys.argv[1], "w"))
PY
printf '[build]\nproductWord=QXW\n[hl7]\nsendingFacility=LAB9\nreceivingApplication=LIS\n' >"$work/site.ini"
"$cli" store import "$work/store.json" --data-dir "$work/data"
export_() { env TZ=UTC "$cli" export "$@" --data-dir "$work/data" --config "$work/site.ini"; }

# HL7: one message per test, every outside text escaped; the failed run carries no result.
[ "$(export_ hl7 --test 0,1 --out "$work/both.hl7")" = "$work/both.hl7" ] || fail "hl7: printed path"
/usr/bin/python3 "$src/hl7_fields.py" "$work/both.hl7" >"$work/hl7.json"
/usr/bin/python3 - "$work/hl7.json" <<'PY' || fail "hl7: fields"
import json, sys
messages = json.load(open(sys.argv[1]))
assert len(messages) == 2, len(messages)
def seg(m, name): return [s for s in m if s[0] == name]
for m in messages:
    msh = seg(m, "MSH")[0]
    assert msh[3] == ["QXW"] and msh[4] == ["LAB9"] and msh[5] == ["LIS"], msh
    assert msh[9] == ["ORU", "R01", "ORU_R01"] and msh[12] == ["2.5.1"], msh
done, failed = messages
assert seg(done, "SPM")[0][2] == ["AB|12^x", "DEV1/1709629622"], seg(done, "SPM")
assert seg(done, "OBR")[0][25] == ["F"]
assert [o[5] for o in seg(done, "OBX") if o[2] == ["CWE"]] == [["260373001", "Detected", "SCT"]] * 2
assert [o[5] for o in seg(done, "OBX") if o[2] == ["NM"]] == [["12"], ["14"]]
assert seg(failed, "OBR")[0][25] == ["X"]
assert all(o[5] == [""] and o[11] == ["X"] for o in seg(failed, "OBX")), seg(failed, "OBX")
assert seg(failed, "NTE")[0][3] == ["No result: the run ended in device error 7"]
assert seg(done, "MSH")[0][10] != seg(failed, "MSH")[0][10]
PY
export_ hl7 --test 1 --out "$work/again.hl7" >/dev/null
[ "$(tr '\r' '\n' <"$work/again.hl7" | head -1 | cut -d'|' -f10)" = \
  "$(tr '\r' '\n' <"$work/both.hl7" | grep '^MSH' | tail -1 | cut -d'|' -f10)" ] || fail "hl7: control id not stable"

# RDML: without --out into the results folder, named as the first test's sample file.
out="$(export_ rdml --test 0,1)"
[ "$out" = "$work/results/IPCResult_M-77_5-03-2024_09-07-02_and_1_more.rdml" ] || fail "rdml: printed path $out"
rdml="$out"
[ "$(unzip -Z1 "$rdml")" = "rdml_data.xml" ] || fail "rdml: archive members"
unzip -p "$rdml" rdml_data.xml >"$work/rdml_data.xml"
xmllint --noout --schema "$src/rdml/RDML_v1_3_REC.xsd" "$work/rdml_data.xml" 2>"$work/xmllint.txt" \
    || fail "rdml: not valid: $(cat "$work/xmllint.txt")"
xp() { xmllint --xpath "$1" "$work/rdml_data.xml"; }
[ "$(xp 'count(//*[local-name()="run"])')" = 2 ] || fail "rdml: runs"
[ "$(xp 'string(//*[local-name()="run"][1]/*[local-name()="react"]/*[local-name()="sample"]/@id)')" = 'AB|12^x' ] \
    || fail "rdml: sample"
[ "$(xp 'string(//*[local-name()="run"][1]//*[local-name()="data"][1]/*[local-name()="cq"])')" = 26 ] || fail "rdml: cq"
[ "$(xp 'string(//*[local-name()="run"][1]//*[local-name()="data"][2]/*[local-name()="adp"][3]/*[local-name()="fluor"])')" = 1021 ] \
    || fail "rdml: fluor"
[ "$(xp 'string(//*[local-name()="run"][2]//*[local-name()="data"][1]/*[local-name()="excl"])')" != "" ] \
    || fail "rdml: the failed run is not excluded"
[ "$(xp 'count(//*[local-name()="run"][2]//*[local-name()="cq"])')" = 0 ] || fail "rdml: the failed run has a cq"

# FHIR: one transaction bundle, valid against the R4 definitions.
[ "$(export_ fhir --test 0,1 --out "$work/both.fhir.json")" = "$work/both.fhir.json" ] || fail "fhir: printed path"
if [ -n "$validator_modules" ] && [ -d "$validator_modules/@medplum/core" ] && command -v node >/dev/null; then
    NODE_PATH="$validator_modules" node "$src/validate_fhir.js" "$work/both.fhir.json" || fail "fhir: not valid"
else
    echo "export_standard_cli: the FHIR validator is not installed; validation skipped"
fi
/usr/bin/python3 - "$work/both.fhir.json" <<'PY' || fail "fhir: content"
import json, sys
bundle = json.load(open(sys.argv[1]))
kinds = [e["resource"]["resourceType"] for e in bundle["entry"]]
assert kinds == ["Device", "Specimen", "Observation", "Observation", "DiagnosticReport",
                 "Specimen", "Observation", "Observation", "DiagnosticReport"], kinds
reports = [e["resource"] for e in bundle["entry"] if e["resource"]["resourceType"] == "DiagnosticReport"]
assert [r["status"] for r in reports] == ["final", "cancelled"]
failed = [e["resource"] for e in bundle["entry"][6:8]]
assert all("valueCodeableConcept" not in o and o["status"] == "cancelled" for o in failed)
PY

# Failures: exit 1, one line on stderr.
expect_failure() { # expected text, then the arguments
    local text="$1" err rc
    shift
    set +e
    err="$(export_ "$@" 2>&1 >/dev/null)"
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$*: exit $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
    printf '%s\n' "$err" | grep -q "^quenrix-cli export: .*$text" || fail "$*: $err"
}
expect_failure "no archived test 2; the store holds 2" hl7 --test 0,2 --out "$work/x.hl7"
expect_failure "/nonexistent-qx/x.rdml" rdml --test 0 --out /nonexistent-qx/x.rdml
printf '[exports]\ntargetCodes=%s\n' "$work/missing.json" >"$work/bad.ini"
set +e
err="$(env TZ=UTC "$cli" export fhir --test 0 --out "$work/y.json" --data-dir "$work/data" --config "$work/bad.ini" 2>&1 >/dev/null)"
rc=$?
set -e
[ "$rc" -eq 1 ] && printf '%s\n' "$err" | grep -q "target code table" || fail "bad code table: $rc $err"
[ ! -e "$work/x.hl7" ] && [ ! -e "$work/y.json" ] || fail "a failed export wrote a file"

# Bad usage: exit 2.
for args in "rdml" "hl7 --test" "hl7 --test 0," "hl7 --test ,0" "fhir --test 0,x" "fhir --test -1" \
            "rdml --test 0 --out"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" export $args >/dev/null 2>&1
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "'export $args': exit $rc"
done
