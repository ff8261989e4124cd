#!/usr/bin/env bash
# The phone's end of a run, headless, against a loopback SMTP server (STARTTLS, login):
# quenrix-cli run --setting phone archives the run, writes the certificate, the report image
# and the .csv into the cache folder and mails the image and the .csv to the results mailbox;
# in corporate mode the corporate password opens the start, the certificate goes to the
# doctor and the profile's own address, then the service mail follows; a wrong password runs
# nothing.
set -euo pipefail
cli="$1/quenrix-cli"
server="$2"
work="$(mktemp -d)"
fail() { echo "run_phone_mail: $*" >&2; exit 1; }

python=python3
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import aiosmtpd' 2>/dev/null; then python="$candidate"; break; fi
done

mkdir -p "$work/mail"
mkfifo "$work/stdin"
"$python" "$server" "$work/mail" <"$work/stdin" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
exec 3>"$work/stdin" # the server runs until this closes
trap 'exec 3>&-; wait "$server_pid" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
    grep -q '^PORT ' "$work/server.out" 2>/dev/null && break
    sleep 0.1
done
port="$(sed -n 's/^PORT //p' "$work/server.out")"
[ -n "$port" ] || fail "no SMTP server: $(cat "$work/server.err")"

cat >"$work/site.ini" <<INI
[build]
defaultAdminPasswordMd5=0123456789abcdef0123456789abcdef
productWord=Quenrix
[mail]
host=127.0.0.1
port=$port
user=sender@lab.test
password=s3cret-Pa55
resultsMailbox=results@lab.test
caFile=$work/mail/cert.pem
INI

export XDG_CACHE_HOME="$work/cache"
run() {
    "$cli" run --setting phone --transport 'blesim:1?speed=900&drops=0&seed=3' --code 0011 \
        --save-path "$work/results" --data-dir "$work/data" --config "$work/site.ini" \
        --timeout 150 >"$work/$1.events" 2>"$work/$1.err"
}

run plain || fail "plain: exit $?: $(cat "$work/plain.err")"
python3 - "$work" plain <<'PY'
import glob, json, os, sys
work, name = sys.argv[1], sys.argv[2]
events = [json.loads(line) for line in open(os.path.join(work, name + ".events"))]
summary = events[-1]
want = {"event": "summary", "started": 1, "finished": 1, "saved": 1, "errors": 0, "mails": 1}
if summary != want:
    sys.exit(f"run_phone_mail: summary {summary}")
reports = [e for e in events if e["event"] == "report"]
if len(reports) != 1:
    sys.exit(f"run_phone_mail: {len(reports)} report lines")
report = reports[0]
cache = os.path.join(work, "cache", "quenrix", "reports")
for member in ("certificate", "image", "csv"):
    path = report[member]
    if not path or os.path.dirname(path) != cache or not os.path.getsize(path):
        sys.exit(f"run_phone_mail: {member} {path!r} not written into {cache}")
if not open(report["certificate"], "rb").read(5) == b"%PDF-":
    sys.exit("run_phone_mail: the certificate is not a PDF")
if report["location"] is not None:
    sys.exit(f"run_phone_mail: a location without the operator's leave: {report['location']}")
mails = sorted(glob.glob(os.path.join(work, "mail", "mail-*.json")))
if len(mails) != 1:
    sys.exit(f"run_phone_mail: {len(mails)} mails arrived")
mail = json.load(open(mails[0]))
if mail["to"] != ["results@lab.test"] or not mail["tls"]:
    sys.exit(f"run_phone_mail: mail to {mail['to']}, tls {mail['tls']}")
if not mail["subject"].startswith("Quenrix test result "):
    sys.exit(f"run_phone_mail: subject {mail['subject']!r}")
body = mail["body"].strip()
if not body.startswith("The result is in the attached files.") or " V" not in body:
    sys.exit(f"run_phone_mail: body {body!r}")
names = sorted(a["name"] for a in mail["attachments"])
if names != sorted([os.path.basename(report["image"]), os.path.basename(report["csv"])]):
    sys.exit(f"run_phone_mail: attachments {names}")
PY
[ $? -eq 0 ] || exit 1

# Corporate mode: the profile as the store's current user, its password as a digest.
"$cli" store export --data-dir "$work/data" --config "$work/site.ini" >"$work/store.json"
python3 - "$work/store.json" <<'PY'
import hashlib, json, sys
path = sys.argv[1]
store = json.load(open(path))
store["basicParamsData"]["isCorporate"] = True
profile = dict(store["progress"]["users"][0])
profile.update({"username": "", "isAdmin": False,
                "userpassword": hashlib.md5(b"corp-Pass-7").hexdigest(),
                "fullName": "Aiko Tanaka", "email": "aiko@lab.test",
                "doctors_email": "doctor@lab.test", "doctors_name": "Dr Mori"})
store["progress"]["currentUser"] = profile
store["progress"]["completedTests"] = []
store["progress"]["gadgetDict"] = {}
json.dump(store, open(path, "w"))
PY
"$cli" store import "$work/store.json" --data-dir "$work/data" --config "$work/site.ini" >/dev/null

set +e
QUENRIX_CORPORATE_PASSWORD=wrong run refused
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a wrong corporate password gave exit $rc"
grep -q 'corporate password was refused' "$work/refused.err" || fail "refused: $(cat "$work/refused.err")"
grep -q '"started"' "$work/refused.events" && fail "a run started behind a refused password"

QUENRIX_CORPORATE_PASSWORD=corp-Pass-7 run corporate \
    || fail "corporate: exit $?: $(cat "$work/corporate.err")"
python3 - "$work" <<'PY'
import glob, json, os, sys
work = sys.argv[1]
events = [json.loads(line) for line in open(os.path.join(work, "corporate.events"))]
if events[-1].get("mails") != 2:
    sys.exit(f"run_phone_mail: corporate summary {events[-1]}")
mails = sorted(glob.glob(os.path.join(work, "mail", "mail-*.json")),
               key=lambda p: int(p.rsplit("-", 1)[1].split(".")[0]))
if len(mails) != 3:
    sys.exit(f"run_phone_mail: {len(mails)} mails in all")
corporate, service = json.load(open(mails[1])), json.load(open(mails[2]))
if corporate["to"] != ["doctor@lab.test", "aiko@lab.test"]:
    sys.exit(f"run_phone_mail: corporate mail to {corporate['to']}")
kinds = sorted(a["name"].rsplit(".", 1)[1] for a in corporate["attachments"])
if kinds != ["pdf", "png"]:
    sys.exit(f"run_phone_mail: corporate attachments {kinds}")
if service["to"] != ["results@lab.test"]:
    sys.exit(f"run_phone_mail: service mail to {service['to']}")
PY
echo "run_phone_mail: ok"
