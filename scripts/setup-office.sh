#!/bin/sh
# Installs what `make check-office` needs besides the build: LibreOffice to render
# the sample reports and python-docx to open them, from Debian packages only.
# Idempotent: does nothing when every package is already present.
set -eu

"$(dirname "$0")/setup.sh"

PACKAGES="libreoffice-writer-nogui python3-docx"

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

echo "setup-office: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
