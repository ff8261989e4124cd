#!/usr/bin/env bash
# Installs the packages of a build folder (quenrix, libquenrix0, libquenrix-dev) into a fresh
# Debian bookworm root, as on a newly set up machine: debootstrap's minimal system (made once
# into BUILD_DIR/package-root-base and copied for every run), `apt-get install ./*.deb` there,
# which fetches the libraries that the packages' Depends name (computed by dpkg-shlibdeps) from
# Debian's mirror; then, as an ordinary user of that system: quenrix-cli --version,
# quenrix-cli devices on the simulator, also over the installed library found through the
# system's search (ldconfig's trigger ran), pkg-config quenrix, man quenrix-cli, the window
# painted off screen, and the udev rule in place and accepted by that system's udevadm. The
# copy is removed afterwards. Needs root (chroot) and the mirror.
#   scripts/package-root-check.sh [BUILD_DIR] [MIRROR]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
mirror="${2:-http://deb.debian.org/debian}"
deb="$(ls "$build"/package/quenrix_*.deb)"
debs=("$deb" "$(ls "$build"/package/libquenrix0_*.deb)" "$(ls "$build"/package/libquenrix-dev_*.deb)")
version="$(dpkg-deb -f "$deb" Version)"
base="$build/package-root-base"
root="$build/package-root"

[ "$(id -u)" -eq 0 ] || { echo "package-root-check: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "package-root-check: debootstrap is missing" >&2; exit 1; }

if [ ! -f "$base/.complete" ]; then
    rm -rf "$base"
    echo "package-root-check: debootstrap --variant=minbase bookworm (once)"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$build/package-root-debootstrap.log" 2>&1 \
        || { tail -20 "$build/package-root-debootstrap.log" >&2; exit 1; }
    touch "$base/.complete"
fi

unmount() {
    umount "$root/proc" 2>/dev/null || true
    umount "$root/dev" 2>/dev/null || true
    umount "$root/sys" 2>/dev/null || true
}
# The copy goes once nothing of the host is mounted into it any more.
remove_root() {
    unmount
    if mountpoint -q "$root/proc" || mountpoint -q "$root/dev" || mountpoint -q "$root/sys"; then
        echo "package-root-check: $root still has mounts; left in place" >&2
        return
    fi
    rm -rf "$root"
}
trap remove_root EXIT
remove_root
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
# Read only: udevadm test below reads the devices' attributes and must change nothing.
mount --bind /sys "$root/sys"
mount -o remount,bind,ro "$root/sys"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "${debs[@]}" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

installed=()
for package in "${debs[@]}"; do
    installed+=("/tmp/$(basename "$package")")
done
echo "package-root-check: apt-get install ${installed[*]} man-db udev pkgconf"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "${installed[@]}" man-db udev pkgconf \
    >"$build/package-root-apt.log" 2>&1 || { tail -30 "$build/package-root-apt.log" >&2; exit 1; }
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' quenrix libquenrix0 libquenrix-dev \
    | sed 's/^/package-root-check: /'
echo "package-root-check: $(grep -c '^Setting up' "$build/package-root-apt.log") packages set up"

in_root useradd --create-home --user-group --shell /bin/bash analyst
as_operator() {
    chroot --userspec=analyst:analyst "$root" env -i PATH=/usr/bin:/bin HOME=/home/analyst \
        USER=analyst LANG=C.UTF-8 "$@"
}
failures=0
fail() { echo "package-root-check: FAIL: $*" >&2; failures=$((failures + 1)); }

echo "package-root-check: as $(as_operator id)"
got="$(as_operator quenrix-cli --version)"
echo "  \$ quenrix-cli --version"
echo "  $got"
[ "$got" = "quenrix-cli $version" ] || fail "quenrix-cli --version"
echo "  \$ quenrix-cli devices --transport 'sim:1'"
if as_operator quenrix-cli devices --transport 'sim:1' >"$root/tmp/devices.json"; then
    head -c 300 "$root/tmp/devices.json" | sed 's/^/  /'
    echo "  ..."
    grep -q '"clusters"' "$root/tmp/devices.json" || fail "devices printed no clusters"
else
    fail "quenrix-cli devices --transport sim:1"
fi
echo "  \$ quenrix-cli devices --transport 'native:?transport=sim:1'"
if as_operator quenrix-cli devices --transport 'native:?transport=sim:1' >"$root/tmp/native.json" \
    && cmp -s "$root/tmp/devices.json" "$root/tmp/native.json"; then
    echo "  the same JSON over $(in_root ldconfig -p | grep -o '/.*libquenrix.so.0$')"
else
    fail "quenrix-cli devices over the installed libquenrix0"
fi
echo "  \$ pkg-config --cflags --libs quenrix"
got="$(as_operator pkg-config --cflags --libs quenrix | xargs)"
echo "  $got ($(as_operator pkg-config --modversion quenrix))"
[ "$got" = "-I/usr/include/quenrix -lquenrix" ] && [ -e "$root/usr/include/quenrix/quenrix.h" ] \
    && [ "$(as_operator pkg-config --modversion quenrix)" = "$version" ] || fail "pkg-config quenrix"
echo "  \$ man quenrix-cli | head"
as_operator env MANPAGER=cat MANWIDTH=80 man quenrix-cli >"$root/tmp/man.txt" 2>"$root/tmp/man.err" \
    || fail "man quenrix-cli: $(cat "$root/tmp/man.err")"
head -6 "$root/tmp/man.txt" | sed 's/^/  /'
grep -q "quenrix $version" "$root/tmp/man.txt" || fail "man quenrix-cli shows no version"
for page in quenrix quenrix-sim; do
    as_operator env MANPAGER=cat man "$page" >/dev/null 2>&1 || fail "man $page"
done
rule=/usr/lib/udev/rules.d/70-quenrix.rules
if [ -f "$root$rule" ]; then
    echo "  udev rule: $rule ($(in_root dpkg -S "$rule"))"
    # udev's own parser: it names every line of a rules file that it cannot use.
    device=""
    for candidate in /sys/class/mem/null /sys/class/tty/tty0; do
        [ -e "$candidate" ] && { device="$candidate"; break; }
    done
    if [ -n "$device" ]; then
        in_root udevadm test "$device" >"$root/tmp/udev.txt" 2>&1 || true
        if grep -q "Reading rules file: $rule" "$root/tmp/udev.txt"; then
            if grep "70-quenrix.rules:" "$root/tmp/udev.txt" >&2; then
                fail "udevadm test: the rule has lines udev cannot use"
            else
                echo "  udevadm test $device: $rule read, no line refused (udev $(in_root udevadm --version))"
            fi
        else
            fail "udevadm test did not read $rule"
        fi
    else
        echo "  udevadm test: no device in /sys to test with; the rule was not parsed"
    fi
else
    fail "no $rule"
fi
as_operator quenrix --version >/dev/null || fail "quenrix --version"
# The window on the simulator, painted off screen, with no folder given: the data store goes
# into the user's XDG data home.
echo "  \$ quenrix --transport 'sim:1' --quit-when-shown   (QT_QPA_PLATFORM=offscreen)"
if as_operator env QT_QPA_PLATFORM=offscreen timeout 120 quenrix --transport 'sim:1' \
    --quit-when-shown >"$root/tmp/window.txt" 2>"$root/tmp/window.err"; then
    sed 's/^/  /' "$root/tmp/window.txt"
    [ -f "$root/home/analyst/.local/share/quenrix/dv.dat" ] \
        && echo "  data store: /home/analyst/.local/share/quenrix/$(ls "$root/home/analyst/.local/share/quenrix" | tr '\n' ' ')" \
        || fail "the window left no data store in ~/.local/share/quenrix"
else
    tail -5 "$root/tmp/window.err" >&2
    fail "quenrix on sim:1"
fi
as_operator quenrix-sim --version >/dev/null || fail "quenrix-sim --version"

if [ "$failures" -ne 0 ]; then
    echo "package-root-check: $failures check(s) failed" >&2
    exit 1
fi
echo "package-root-check: installed and used on a fresh bookworm root: every check passed"
