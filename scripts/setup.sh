#!/bin/sh
# Installs what building, testing and running Ankora needs, from Debian packages only.
# Idempotent: does nothing when every package is already present.
# Arguments name further packages to install with them (scripts/setup-office.sh).
set -eu

PACKAGES="
build-essential cmake make pkg-config ninja-build
qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6network6 qt6-qpa-plugins libgl-dev
qt6-translations-l10n
libzip-dev libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
fonts-noto-cjk fonts-arphic-uming poppler-utils
locales
clang libclang-rt-dev
xvfb xauth
$*
"

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# A comma-decimal locale for the tests that show number reading ignores the desktop's locale.
ensure_test_locale() {
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
    fi
}

if [ -z "$missing" ]; then
    ensure_test_locale
    exit 0
fi


echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
ensure_test_locale
