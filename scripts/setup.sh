#!/bin/sh
# Installs what building, testing and running Ankora needs, from Debian packages only.
# Idempotent: does nothing when every package is already present.
set -eu

PACKAGES="
build-essential cmake make pkg-config ninja-build
qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev
libzip-dev libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
fonts-noto-cjk
clang libclang-rt-dev
xvfb xauth
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
