#!/usr/bin/env bash
# quenrix-cli export as a user runs it: a store imported from the JSON below, then the sample
# file, the LIS record and the LIMS JSON of its test written under --out in the application's
# layout, with the same names and bytes; the failures exit 1 with one line, bad usage 2.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "export_cli: $*" >&2; exit 1; }
# The file names and the LIMS date are local time in the locale's format (through env: the
# shell itself need not know the locale).
cli_env() { env TZ=UTC LC_ALL=de_DE.UTF-8 "$cli" "$@"; }
# UTF-16LE with the byte-order mark, as every export file is written.
utf16() { printf '\xff\xfe'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }

cat >"$work/store.json" <<'JSON'
{
 "basicParamsData": {"version": 102, "param_selectedLang": "English", "type1": 9, "type2": 4, "type3": 8, "type4": 7, "treshhold": -7, "ampTime": 2147483647, "autoPosition": false, "savePath": "", "isBluetooth": false, "curSmoothAlg": 1, "showIntro": false, "antiAliasing": false, "doctors_email": null, "isTutorialEnabled": false, "isNonDirect": false, "saveAllTests": true, "exportToLis": true, "isThreeCovid": true, "isDefaultKey": true, "default_code": "0011", "isCorporate": true, "isManual": true, "isDirectNew": true, "isPuncture": true, "isSaliva": true, "isAutoloadSuspended": true, "isThreeCovidNew": 2, "ng_multiplier": 1, "numClusters": 2},
 "progress": {
  "currentUser": {"username": "operator", "userpassword": "bb97206a1db77492e401186c3153502f", "isAdmin": true, "fullName": "", "passport": "", "date_of_birth": "", "email": "", "phone": "", "doctors_name": "", "doctors_email": "", "clinic_address": "", "gender": "", "clinic_name": ""},
  "users": [{"username": "operator", "userpassword": "bb97206a1db77492e401186c3153502f", "isAdmin": true, "fullName": "", "passport": "", "date_of_birth": "", "email": "", "phone": "", "doctors_name": "", "doctors_email": "", "clinic_address": "", "gender": "", "clinic_name": ""}],
  "completedTests": [{
   "id": "T1",
   "preset": {"code": "1200010304020407", "channel1": 3, "channel2": 2, "channel3": 1, "channel4": 4, "threshold": 120, "ampTime": 40, "zabType": 3, "isDirect": true, "isProkol": true},
   "startDate": "2024.3.2",
   "startTime": "9:5:1",
   "deviceID": "DEV1",
   "cartridgeID": "AB12\u0000\u0000\u0000\u0000",
   "status": 12,
   "deviceStatus": {"status": 8, "assayStatus": 7, "uSecFromStart": 65535, "uPercentComplete": 100, "uTemp": 950, "uCntPoints": 80, "Flags": 98, "uPercentBatteryCharge": 255, "uLastError": 32769, "uCntErrors": 3, "uPretreatmentStep": 2, "uNpressPoint": 12345},
   "profileName": "p",
   "timeDateUnix": 1709629622,
   "timeDateUnixAmplificationStarted": -1,
   "errorCode": 0,
   "myEmail": "",
   "doctorsEmail": "",
   "res1": 1,
   "res2": -1,
   "res3": 2,
   "res4": 0,
   "treshhold": 120,
   "timeToTest": 0,
   "ampTime": 40,
   "percent": 0,
   "type1": 3,
   "type2": 4,
   "type3": 0,
   "type4": 0,
   "points1": "",
   "points2": "",
   "points3": "",
   "points4": "",
   "sample": {
    "User": "someone",
    "DateTimeStart": "2024-03-05T09:07:02Z",
    "Time": null,
    "Id": "X",
    "Barcode": "AB12",
    "Threshold": 120,
    "States": [1, 1, 0, 0],
    "Channels": [0, 3, 8, 8],
    "ThresholdTimes": ["0001-01-01T00:12:30+00:00", null, null, null],
    "Status": 1,
    "Points": [[{"X": 0, "Y": -1.7, "RawY": 1000}, {"X": 0, "Y": -1.7, "RawY": 1001}, {"X": 0, "Y": -1.7, "RawY": 1002}, {"X": 0, "Y": -1.7, "RawY": 1003}], [{"X": 1, "Y": -0.7, "RawY": 1010}, {"X": 1, "Y": -0.7, "RawY": 1011}, {"X": 1, "Y": -0.7, "RawY": 1012}, {"X": 1, "Y": -0.7, "RawY": 1013}]]
   },
   "hasPoints": true,
   "cntPoints": 2,
   "knownTest": true,
   "pointsStamp": 42,
   "isErrorSaved": true,
   "showMarker": true,
   "isLisSaved": false
  }],
  "assignedGadgets": [],
  "currentTest": null,
  "gadgetDict": {},
  "uidToManufact": {"DEV1": "00M-77\u0000"}
 },
 "basicCodes": {"version": "16", "delivery": "505", "shortCodes": [], "longCodes": [], "temperatures": []}
}
JSON
printf '[build]\nproductWord=QXW\n' >"$work/site.ini"
printf '[build]\n' >"$work/no-word.ini"
"$cli" store import "$work/store.json" --data-dir "$work/data"
export_() { cli_env export "$@" --data-dir "$work/data"; }
name="IPCResult_AB12_M-77_5-03-2024_09-07-02"

# The sample file: the clone's rows, the sample prepared from the test.
[ "$(export_ csv --test 0 --out "$work/out" --config "$work/site.ini")" = "$work/out/$name.csv" ] \
    || fail "csv: printed path"
utf16 'USER: operator\r\nDATE: 03/05/24  09:07:02\r\nDevice ID:  M-77\r\nSAMPLE BARCODE: AB12\r\nThreshold: 120\r\nCOVID\t\t   Cq: 12 min.\tPOSITIVE\r\nIPC\t\r\nNone\t\r\nNone\t\r\nSTATUS: FINISHED\t\n1000\t1001\t1002\t1003\r\n1010\t1011\t1012\t1013\r\n' >"$work/expected.csv"
cmp "$work/out/$name.csv" "$work/expected.csv" || fail "csv: bytes"

# The LIS record: the header's time is the export's, so the bytes around it are compared.
[ "$(export_ lis --test 0 --out "$work/out" --config "$work/site.ini")" = "$work/out/LIMS/$name.astm" ] \
    || fail "lis: printed path"
astm="$work/out/LIMS/$name.astm"
[ "$(head -c 2 "$astm" | od -An -tx1 | tr -d ' ')" = "fffe" ] || fail "lis: byte-order mark"
utf16 'H|\\^&|||QXW^M-77^|||||||P||' >"$work/head.astm"
cmp -n "$(stat -c %s "$work/head.astm")" "$astm" "$work/head.astm" || fail "lis: header"
utf16 '\r\nO|1|AB12|||||||||||||||||||||\r\nR|1|SARSCoV2 E gen|1|||||||operator\r\nR|2|IPC|1|||||||operator\r\nL|1|N' \
    | tail -c +3 >"$work/tail.astm"
tail -c "$(stat -c %s "$work/tail.astm")" "$astm" | cmp - "$work/tail.astm" || fail "lis: records"
[ $(($(stat -c %s "$astm") - $(stat -c %s "$work/head.astm") - $(stat -c %s "$work/tail.astm"))) -eq 28 ] \
    || fail "lis: header time is not 14 characters"

# The LIMS JSON of the clone: no point rows.
[ "$(export_ lims --test 0 --out "$work/out" --config "$work/site.ini")" = "$work/out/JSON/$name.json" ] \
    || fail "lims: printed path"
utf16 '{\n  "user": "operator",\n  "dateTimeStart": "05.03.2024 09:07:02",\n  "deviceId": "QXW^M-77",\n  "testId": "AB12",\n  "threshold": 120,\n  "status": "Finished",\n  "LOT": "",\n  "manufDateTime": "",\n  "channel1_name": "SARSCoV2 E gen",\n  "channel2_name": "IPC",\n  "channel3_name": "",\n  "channel4_name": "",\n  "channel1_result": 1,\n  "channel2_result": 1,\n  "channel3_result": 0,\n  "channel4_result": 0,\n  "channel1_ct": 12,\n  "channel2_ct": 0,\n  "channel3_ct": 0,\n  "channel4_ct": 0,\n  "channel1_points": [],\n  "channel2_points": [],\n  "channel3_points": [],\n  "channel4_points": []\n}' >"$work/expected.json"
cmp "$work/out/JSON/$name.json" "$work/expected.json" || fail "lims: bytes"
[ "$(cd "$work/out" && find . | sort | tr '\n' ' ')" = ". ./$name.csv ./JSON ./JSON/$name.json ./LIMS ./LIMS/$name.astm " ] \
    || fail "files outside the layout"

# Failures: exit 1, one line on stderr, nothing written.
expect_failure() { # expected text, then the arguments
    local text="$1" err rc
    shift
    set +e
    err="$(cli_env export "$@" --data-dir "$work/data" 2>&1 >/dev/null)"
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$*: exit $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
    printf '%s\n' "$err" | grep -q "^quenrix-cli export: .*$text" || fail "$*: $err"
}
expect_failure "no archived test 1; the store holds 1" csv --test 1 --out "$work/fail" --config "$work/site.ini"
expect_failure "save path" csv --test 0 --config "$work/site.ini"
expect_failure "productWord" lis --test 0 --out "$work/fail" --config "$work/no-word.ini"
expect_failure "productWord" lims --test 0 --out "$work/fail" --config "$work/no-word.ini"
[ ! -e "$work/fail" ] || fail "a failed export wrote files"

# Bad usage: exit 2.
for args in "" "pdf --test 0" "csv" "csv --test x" "csv --test -1" "csv --test 0 --out" \
            "csv --test 0 --frobnicate" "csv lis --test 0"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" export $args >/dev/null 2>&1
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "'export $args': exit $rc"
done
"$cli" export --help | grep -q "^Usage: quenrix-cli export" || fail "--help"
