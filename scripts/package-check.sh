#!/usr/bin/env bash
# Builds the Debian package of a build folder and checks it as Debian's tools and a user see
# it: lintian without errors or warnings, the desktop entry and the metainfo validated, the
# files in their places, and the programs, the man pages and the completion working when run
# from the unpacked package by a user other than root. Exit 77 (skipped) when a tool is
# missing (scripts/install-deps.sh installs them all).
#   scripts/package-check.sh [BUILD_DIR]      (default build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
id=com.ombelcorp.Quenrix

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli man gzip; do
    if ! command -v "$tool" >/dev/null; then
        echo "package-check: $tool is missing (scripts/install-deps.sh installs it): skipped"
        exit 77
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "package-check: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package-check: ok: $*"; }

rm -f "$build"/package/quenrix_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$build"/package/quenrix_*.deb)"
version="$(dpkg-deb -f "$deb" Version)"
pass "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# Errors and warnings fail; the remaining informational tags are listed.
if lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1; then
    pass "lintian: no errors, no warnings ($(grep -c '^[IP]:' "$work/lintian.txt" || true) info/pedantic tags)"
    sed -n 's/^\([IP]: .*\)/    \1/p' "$work/lintian.txt"
else
    cat "$work/lintian.txt" >&2
    fail "lintian"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod 755 "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" && pass "desktop-file-validate" \
    || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" \
    >"$work/appstream.txt" 2>&1 && pass "appstreamcli validate --no-net" \
    || { cat "$work/appstream.txt" >&2; fail "appstreamcli validate"; }

# The files a user and the system look for.
rule="$root/usr/lib/udev/rules.d/70-quenrix.rules"
for subsystem in hidraw usb; do
    grep -Eq "^SUBSYSTEM==\"$subsystem\".*idVendor\}==\"1209\".*idProduct\}==\"b151\".*TAG\+=\"uaccess\"" "$rule" \
        && pass "udev rule: $subsystem 1209:b151 uaccess" || fail "udev rule for $subsystem"
done
for file in usr/bin/quenrix usr/bin/quenrix-cli usr/bin/quenrix-sim \
    usr/share/man/man1/quenrix.1.gz usr/share/man/man1/quenrix-cli.1.gz \
    usr/share/man/man1/quenrix-sim.1.gz usr/share/bash-completion/completions/quenrix-cli \
    usr/share/doc/quenrix/copyright usr/share/doc/quenrix/changelog.gz \
    usr/share/doc/quenrix/site.ini.example usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/quenrix/tutorial/unpacking.webm; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
grep -q '^;' "$root/usr/share/doc/quenrix/site.ini.example" \
    && ! grep -Eq '^[a-zA-Z]+=' "$root/usr/share/doc/quenrix/site.ini.example" \
    && pass "site.ini.example: every key commented out" || fail "site.ini.example sets a key"

# The programs as a user runs them: not root, a home of their own.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
home="$work/home"
mkdir -p "$home"
chmod 777 "$home"
run() {
    "${as_user[@]}" env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen "$@"
}
for program in quenrix quenrix-cli quenrix-sim; do
    got="$(run "$program" --version 2>&1 || true)"
    [ "$got" = "$program $version" ] && pass "$program --version: $got" \
        || fail "$program --version printed '$got', the package is $version"
done
if run quenrix-cli devices --transport 'sim:1' >"$work/devices.json" 2>"$work/devices.err" \
    && python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert len(d["clusters"])==1 and d["clusters"][0]["devices"]' "$work/devices.json"; then
    pass "quenrix-cli devices --transport sim:1 (as uid $(run id -u)): one cluster of $(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["clusters"][0]["devices"]))' "$work/devices.json") devices"
else
    cat "$work/devices.err" >&2
    fail "quenrix-cli devices --transport sim:1"
fi
for page in quenrix quenrix-cli quenrix-sim; do
    rendered="$(run env MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.err" | cat)"
    if grep -q "^NAME" <<<"$rendered" && grep -q "$version" <<<"$rendered"; then
        pass "man -l $page.1.gz ($(wc -l <<<"$rendered") lines)"
    else
        cat "$work/man.err" >&2
        fail "man -l $page.1.gz"
    fi
done

# The man page and the completion name every command and every option the tool has.
cli="$root/usr/bin/quenrix-cli"
completion="$root/usr/share/bash-completion/completions/quenrix-cli"
man_text="$(zcat "$root/usr/share/man/man1/quenrix-cli.1.gz" | sed 's/\\-/-/g')"
commands="$(run quenrix-cli --help | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && NF {print $1}')"
[ -n "$commands" ] || fail "quenrix-cli --help lists no commands"
for command in $commands; do
    grep -q "^\.B $command\b" <<<"$man_text" || fail "man page: no command $command"
    grep -q "^    local commands=\".*\b$command\b" "$completion" || fail "completion: no command $command"
    for option in $(run quenrix-cli "$command" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option\b" <<<"$man_text" || fail "man page: no $option ($command)"
        grep -q -- "$option\b" "$completion" || fail "completion: no $option ($command)"
    done
done
pass "man page and completion cover: $(echo $commands)"

# The completion offers them, where bash-completion is installed.
if [ -f /usr/share/bash-completion/bash_completion ]; then
    complete_words() {
        bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
                 COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
                 _quenrix_cli quenrix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
                 printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort | tr '\n' ' '
    }
    got="$(complete_words quenrix-cli st)"
    [ "$got" = "store " ] || fail "completion of 'st': '$got'"
    got="$(complete_words quenrix-cli export "")"
    [ "$got" = "csv fhir hl7 lims lis rdml " ] || fail "completion of export: '$got'"
    got="$(complete_words quenrix-cli run --set)"
    [ "$got" = "--setting " ] || fail "completion of run --set: '$got'"
    got="$(complete_words quenrix-cli run --setting "")"
    [ "$got" = "desktop phone " ] || fail "completion of --setting: '$got'"
    pass "bash completion offers commands, kinds and option values"
else
    echo "package-check: bash-completion is not installed: the completion was not run"
fi

if [ "$failures" -ne 0 ]; then
    echo "package-check: $failures check(s) failed" >&2
    exit 1
fi
echo "package-check: $(basename "$deb") passed every check"
