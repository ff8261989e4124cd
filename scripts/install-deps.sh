#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the fuzzers and the benchmarks need.
# Idempotent: does nothing (and needs no network) when everything is already installed.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    clang libclang-rt-14-dev clang-format
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libhidapi-dev libusb-1.0-0-dev nlohmann-json3-dev
    qt6-base-dev qt6-base-dev-tools qt6-connectivity-dev qt6-tools-dev qt6-l10n-tools
    mono-mcs mono-runtime python3
    libzxing-dev qrencode dmtx-utils
    qt6-multimedia-dev qt6-positioning-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good ffmpeg
    libcurl4-openssl-dev python3-aiosmtpd openssl
    python3-hl7
    poppler-utils fonts-noto-cjk fonts-ipafont-gothic
    libzip-dev libxml2-utils python3-hl7
    lintian desktop-file-utils appstream librsvg2-bin man-db bash-completion debootstrap
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
