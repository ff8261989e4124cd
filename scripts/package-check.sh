#!/usr/bin/env bash
# Builds the Debian packages of a build folder (quenrix, libquenrix0, libquenrix-dev) and checks
# them as Debian's tools and a user see them: lintian without errors or warnings, the desktop
# entry and the metainfo validated, the files in their places and packages, the library's
# ldconfig trigger and shlibs, a C program built against the installed header and pkg-config
# file, and the programs (also over the packaged library), the man pages and the completion
# working when run from the unpacked packages by a user other than root. Exit 77 (skipped) when
# a tool is missing (scripts/install-deps.sh installs them all).
#   scripts/package-check.sh [BUILD_DIR]      (default build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
id=com.ombelcorp.Quenrix

for tool in cpack dpkg-deb dpkg-architecture lintian desktop-file-validate appstreamcli man gzip \
    pkg-config cc; do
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

rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$build"/package/quenrix_*.deb)"
lib_deb="$(ls "$build"/package/libquenrix0_*.deb)"
dev_deb="$(ls "$build"/package/libquenrix-dev_*.deb)"
debs=("$deb" "$lib_deb" "$dev_deb")
version="$(dpkg-deb -f "$deb" Version)"
for package in "${debs[@]}"; do
    pass "built $(basename "$package") ($(du -k "$package" | cut -f1) KiB)"
done
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
libdir="usr/lib/$multiarch"

# Errors and warnings fail; the remaining informational tags are listed.
if lintian --fail-on error,warning --display-info --pedantic "${debs[@]}" >"$work/lintian.txt" 2>&1; then
    pass "lintian: no errors, no warnings ($(grep -c '^[IP]:' "$work/lintian.txt" || true) info/pedantic tags)"
    sed -n 's/^\([IP]: .*\)/    \1/p' "$work/lintian.txt"
else
    cat "$work/lintian.txt" >&2
    fail "lintian"
fi

root="$work/root"
for package in "${debs[@]}"; do
    dpkg-deb -x "$package" "$root"
done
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
    usr/share/quenrix/tutorial/unpacking.webm \
    usr/share/doc/libquenrix0/copyright usr/share/doc/libquenrix-dev/copyright; do
    [ -f "$root/$file" ] || fail "missing /$file"
done

# The library's split the Debian way: the run-time file in libquenrix0 with its shlibs and
# ldconfig through the trigger, the header, the link and the pkg-config file in libquenrix-dev,
# nothing of it in the application's package.
owner() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./||' | grep -qx "$2"; }
owner "$lib_deb" "$libdir/libquenrix.so.0" && owner "$lib_deb" "$libdir/libquenrix.so.$version" \
    || fail "libquenrix0 lacks /$libdir/libquenrix.so.0"
for file in "$libdir/libquenrix.so" "$libdir/pkgconfig/quenrix.pc" usr/include/quenrix/quenrix.h; do
    owner "$dev_deb" "$file" || fail "libquenrix-dev lacks /$file"
done
dpkg-deb -c "$deb" | grep -q 'libquenrix\|quenrix\.h\|quenrix\.pc' && fail "quenrix holds library files"
control="$work/control"
dpkg-deb -e "$lib_deb" "$control"
[ "$(cat "$control/triggers")" = "activate-noawait ldconfig" ] || fail "libquenrix0: no ldconfig trigger"
grep -qx "libquenrix 0 libquenrix0 (>= $version)" "$control/shlibs" || fail "libquenrix0: shlibs"
ls "$control" | grep -Eq '^(pre|post)(inst|rm)$' && fail "libquenrix0 has maintainer scripts"
[ "$(dpkg-deb -f "$dev_deb" Depends)" = "libquenrix0 (= $version)" ] \
    || fail "libquenrix-dev depends on '$(dpkg-deb -f "$dev_deb" Depends)'"
pass "libquenrix0 (/$libdir, shlibs, ldconfig trigger) and libquenrix-dev (header, link, .pc)"

# A program of the user's own against the installed header and pkg-config file.
cat >"$work/devices.c" <<'PROGRAM'
#include <quenrix.h>
#include <stdio.h>
int main(void)
{
    QX_Text error;
    if (QX_Open("sim:1", &error) != 0) {
        fprintf(stderr, "%s\n", error.text);
        return 1;
    }
    printf("%u\n", (unsigned)QX_GetClusters(NULL, 0));
    QX_Close();
    return 0;
}
PROGRAM
pc() { PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$root/$libdir/pkgconfig" pkg-config "$@" quenrix; }
if [ "$(pc --modversion)" = "$version" ] \
    && cc -std=c99 -Wall -Werror $(pc --cflags) "$work/devices.c" $(pc --libs) -o "$work/devices" \
        2>"$work/cc.txt" \
    && [ "$(LD_LIBRARY_PATH="$root/$libdir" "$work/devices")" = 1 ]; then
    pass "a C program built with pkg-config quenrix $(pc --modversion) reads one cluster of sim:1"
else
    cat "$work/cc.txt" >&2
    fail "a C program against the installed quenrix.h and quenrix.pc"
fi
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
# The packaged library under the programs, with the same devices as the managed access.
native="native:$root/$libdir/libquenrix.so.0?transport=sim:1"
if run quenrix-cli devices --transport "$native" \
    >"$work/native.json" 2>"$work/native.err" && cmp -s "$work/devices.json" "$work/native.json"; then
    pass "quenrix-cli devices over the unpacked libquenrix0 (native:...?transport=sim:1): the same JSON"
else
    cat "$work/native.err" >&2
    fail "quenrix-cli devices --transport '$native'"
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
        PATH="$root/usr/bin:$PATH" bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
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
    got="$(complete_words quenrix-cli audit "")"
    [ "$got" = "list verify " ] || fail "completion of audit: '$got'"
    got="$(complete_words quenrix-cli command --transport sim:1 --device 51580025CC100001 GET_DEVICE_ST)"
    [ "$got" = "GET_DEVICE_STATUS GET_DEVICE_STATUS_BUFFERED " ] || fail "completion of a command name: '$got'"
    got="$(complete_words quenrix-cli command --transport sim:1 --device 51580025CC100001 SET_TEST_STATE "")"
    [ "$got" = "op= secTime= temperature= " ] || fail "completion of a command's arguments: '$got'"
    pass "bash completion offers commands, kinds, option values and the device commands"
else
    echo "package-check: bash-completion is not installed: the completion was not run"
fi

if [ "$failures" -ne 0 ]; then
    echo "package-check: $failures check(s) failed" >&2
    exit 1
fi
echo "package-check: $(for package in "${debs[@]}"; do basename "$package"; done | tr '\n' ' ')passed every check"
