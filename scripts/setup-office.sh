#!/bin/sh
# Installs what `make check-office` needs besides the build: LibreOffice to render
# the sample reports and python-docx to open them, from Debian packages only.
set -eu
exec "$(dirname "$0")/setup.sh" libreoffice-writer-nogui python3-docx
