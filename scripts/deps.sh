#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the wizard need, when missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev locales
    qt6-svg-dev libcups2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation
    cups printer-driver-cups-pdf poppler-utils
    clang-14 libclang-rt-14-dev
    xvfb xauth
    dpkg-dev file
    xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
