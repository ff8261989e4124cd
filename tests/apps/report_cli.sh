#!/usr/bin/env bash
# quenrix-cli report pdf as a user runs it: a store imported from the JSON below, then the
# certificate of a positive, a negative and an invalid archived test, read back with pdftotext; the
# failures exit 1 with one line, bad usage 2.
set -euo pipefail
cli="$1/quenrix-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "report_cli: $*" >&2; exit 1; }
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is not installed"

# One archived test: covid on channel 1, IPC on channel 2; $1 the covid channel's state, $2 the
# control's (6 unless given: not positive, so only a detected target makes a result).
archived() {
    cat <<JSON
{"id": "T1", "preset": null, "startDate": "2024.3.5", "startTime": "18:7:2", "deviceID": "DEV1",
 "cartridgeID": "AB12", "status": 12,
 "deviceStatus": {"status": 8, "assayStatus": 7, "uSecFromStart": 0, "uPercentComplete": 100, "uTemp": 0, "uCntPoints": 2, "Flags": 0, "uPercentBatteryCharge": 90, "uLastError": 0, "uCntErrors": 0, "uPretreatmentStep": 0, "uNpressPoint": 0},
 "profileName": null, "timeDateUnix": 1709629622, "timeDateUnixAmplificationStarted": -1, "errorCode": 0,
 "myEmail": "", "doctorsEmail": "", "res1": 0, "res2": 0, "res3": 0, "res4": 0, "treshhold": 120,
 "timeToTest": 0, "ampTime": 40, "percent": 0, "type1": 3, "type2": 4, "type3": 0, "type4": 0,
 "points1": null, "points2": null, "points3": null, "points4": null,
 "sample": {"User": "operator", "DateTimeStart": "2024-03-05T09:07:02Z", "Time": null, "Id": "X", "Barcode": "AB12",
  "Threshold": 120, "States": [$1, ${2:-6}, 5, 5], "Channels": [0, 3, 8, 8],
  "ThresholdTimes": ["0001-01-01T00:12:30+00:00", "0001-01-01T00:20:00+00:00", null, null], "Status": 1,
  "Points": [[{"X": 0, "Y": 0, "RawY": 1000}, {"X": 0, "Y": 0, "RawY": 1000}, {"X": 0, "Y": 0, "RawY": 1000}, {"X": 0, "Y": 0, "RawY": 1000}],
             [{"X": 1, "Y": 9, "RawY": 1009}, {"X": 1, "Y": 5, "RawY": 1005}, {"X": 1, "Y": 0, "RawY": 1000}, {"X": 1, "Y": 0, "RawY": 1000}]]},
 "hasPoints": true, "cntPoints": 2, "knownTest": true, "pointsStamp": 0,
 "isErrorSaved": false, "showMarker": false, "isLisSaved": false}
JSON
}
user='{"username": "operator", "userpassword": "bb97206a1db77492e401186c3153502f", "isAdmin": true, "fullName": "Hanako Suzuki", "passport": "TR0123456", "date_of_birth": "03.04.1985", "email": "", "phone": "", "doctors_name": "Dr. Ito", "doctors_email": "", "clinic_address": "1-2-3 Shiba", "gender": "F", "clinic_name": "Minato Clinic"}'
cat >"$work/store.json" <<JSON
{
 "basicParamsData": {"version": 102, "param_selectedLang": "English", "type1": 0, "type2": 4, "type3": 3, "type4": 0, "treshhold": 30, "ampTime": 35, "autoPosition": true, "savePath": "", "isBluetooth": true, "curSmoothAlg": 0, "showIntro": false, "antiAliasing": true, "doctors_email": "", "isTutorialEnabled": true, "isNonDirect": true, "saveAllTests": false, "exportToLis": false, "isThreeCovid": false, "isDefaultKey": false, "default_code": "", "isCorporate": true, "isManual": false, "isDirectNew": false, "isPuncture": false, "isSaliva": false, "isAutoloadSuspended": false, "isThreeCovidNew": 0, "ng_multiplier": 1, "numClusters": 2},
 "progress": {"currentUser": $user, "users": [$user], "completedTests": [$(archived 1), $(archived 0 1), $(archived 0)],
  "assignedGadgets": [], "currentTest": null, "gadgetDict": {}, "uidToManufact": {}},
 "basicCodes": {"version": "16", "delivery": "505", "shortCodes": [], "longCodes": [], "temperatures": []}
}
JSON
"$cli" store import "$work/store.json" --data-dir "$work/data"
report() { env TZ=JST-9 TMPDIR="$work/tmp" "$cli" report "$@" --data-dir "$work/data"; }
mkdir "$work/tmp"

# --out names the file; the text layer carries the person, the test's start and the result.
[ "$(report pdf --test 0 --out "$work/positive.pdf")" = "$work/positive.pdf" ] || fail "positive: printed path"
text="$(pdftotext -layout "$work/positive.pdf" -)"
for expected in "Name: Hanako Suzuki" "Passport No.: TR0123456" "Medical institution: Minato Clinic" \
                "05.03.2024" "18:07:02" "Positive" "Sample No.: AB12" "Device No.: DEV1"; do
    grep -qF "$expected" <<<"$text" || fail "positive: no '$expected' in: $text"
done
report pdf --test 1 --out "$work/negative.pdf" >/dev/null
text="$(pdftotext -layout "$work/negative.pdf" -)"
grep -qF "Negative" <<<"$text" || fail "negative: no result word in: $text"
! grep -qF "Positive" <<<"$text" || fail "negative: reads Positive"
# The control not detected: the test is invalid, not negative.
report pdf --test 2 --out "$work/invalid.pdf" >/dev/null
text="$(pdftotext -layout "$work/invalid.pdf" -)"
grep -qF "Invalid" <<<"$text" || fail "invalid: no Invalid in: $text"
! grep -qF "Negative" <<<"$text" || fail "invalid: reads Negative"

# Without --out: the temporary folder and the standard name.
path="$(report pdf --test 0)"
[[ "$path" =~ ^"$work/tmp/IPCResult_result_"[0-9]+\.pdf$ ]] || fail "default path: $path"
[ -s "$path" ] || fail "default path: no file"

# Failures: exit 1, one line on stderr, nothing written.
expect_failure() { # expected text, then the arguments
    local text="$1" err rc
    shift
    set +e
    err="$(env TMPDIR="$work/tmp" "$cli" report "$@" 2>&1 >/dev/null)"
    rc=$?
    set -e
    [ "$rc" -eq 1 ] || fail "$*: exit $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
    printf '%s\n' "$err" | grep -q "^quenrix-cli report: .*$text" || fail "$*: $err"
}
expect_failure "no archived test 3; the store holds 3" pdf --test 3 --out "$work/x.pdf" --data-dir "$work/data"
expect_failure "$work/missing/x.pdf" pdf --test 0 --out "$work/missing/x.pdf" --data-dir "$work/data"
mkdir "$work/broken" && printf 'not a store' >"$work/broken/gp.dat"
cp "$work/data/dv.dat" "$work/data/cf.dat" "$work/broken/"
expect_failure "gp.dat" pdf --test 0 --out "$work/x.pdf" --data-dir "$work/broken"
[ ! -e "$work/x.pdf" ] && [ ! -e "$work/missing" ] || fail "a failed report wrote files"

# Bad usage: exit 2.
for args in "" "csv --test 0" "pdf" "pdf --test x" "pdf --test -1" "pdf --test 0 --out" \
            "pdf --test 0 --frobnicate" "pdf pdf --test 0"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" report $args >/dev/null 2>&1
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "'report $args': exit $rc"
done
"$cli" report --help | grep -q "^Usage: quenrix-cli report pdf" || fail "--help"
