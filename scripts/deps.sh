#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the program and its tests need; does nothing when all are there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n libgl-dev
    libxcb1-dev libxcb-randr0-dev libpng-dev
    libbenchmark-dev
    clang libclang-rt-14-dev clang-format lld
    xvfb xdotool x11-utils x11-xserver-utils openbox imagemagick
    dbus-daemon dbus-bin mutter xwayland qt6-wayland
    gnome-shell xdg-desktop-portal xdg-desktop-portal-gnome libglib2.0-bin
    fonts-liberation python3
    desktop-file-utils appstream dpkg-dev file man-db lintian librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
