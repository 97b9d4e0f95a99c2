#!/bin/sh
# Installs build/windows/Ankora-Setup-<version>.exe silently under Wine, checks
# the folder, the Start-menu entry and the .mg file type, starts the installed
# program (ankora-cli.exe on a sample; ankora.exe's window, screenshot in
# build/windows/installed.png), uninstalls and checks that nothing is left.
#   scripts/check-windows-installer.sh        (after make windows-installer)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
VERSION=$(sed -n 's/^project(Ankora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SETUP="$ROOT/build/windows/Ankora-Setup-$VERSION.exe"
[ -f "$SETUP" ] || { echo "check-windows-installer: run make windows-installer first" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

export WINEPREFIX="${WINEPREFIX:-${ANKORA_CACHE:-$HOME/.cache/ankora}/wine}"
W="$ROOT/scripts/wine-run.sh"
C="$WINEPREFIX/drive_c"
APP="$C/Program Files/Ankora"
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Ankora"
failures=0
check() { # what, command...
    what=$1
    shift
    if "$@" >/dev/null 2>&1; then echo "  ok: $what"; else echo "  FAILED: $what"; failures=$((failures + 1)); fi
}

"$W" "$SETUP" /S
check "installed ankora.exe" test -f "$APP/ankora.exe"
check "installed ankora-cli.exe, WordLibrary.dll, qt.conf" test -f "$APP/ankora-cli.exe" -a -f "$APP/WordLibrary.dll" -a -f "$APP/qt.conf"
check "installed the platform plugin and the Chinese Qt texts" test -f "$APP/platforms/qwindows.dll" -a -f "$APP/translations/qtbase_zh_CN.qm"
check "Start-menu entry" test -f "$MENU/Ankora.lnk"
check ".mg opens in Ankora" sh -c "'$W' reg query 'HKLM\\Software\\Classes\\Ankora.TestFile\\shell\\open\\command' | grep -q 'ankora.exe'"
check ".mg is Ankora's" sh -c "'$W' reg query 'HKLM\\Software\\Classes\\.mg' | grep -q Ankora.TestFile"

sample=$(printf 'Z:%s' "$ROOT/samples/A02.mg" | tr '/' '\\')
check "the installed ankora-cli.exe reads a sample" sh -c "'$W' 'C:\\Program Files\\Ankora\\ankora-cli.exe' info '$sample' | grep -q '\"path\"'"

# The installed program starts and stays up with its window.
"$W" 'C:\Program Files\Ankora\ankora.exe' "$sample" &
pid=$!
sleep 25
if kill -0 $pid 2>/dev/null; then
    echo "  ok: the installed ankora.exe runs"
    import -window root "$ROOT/build/windows/installed.png" 2>/dev/null && echo "  screenshot: build/windows/installed.png"
else
    echo "  FAILED: the installed ankora.exe ended"
    failures=$((failures + 1))
fi
"$(dirname "$(readlink -f "${ANKORA_WINE:-/usr/lib/wine/wine64}")")/wineserver" -k 2>/dev/null || true
wait $pid 2>/dev/null || true

"$W" 'C:\Program Files\Ankora\Uninstall.exe' /S
sleep 3  # the uninstaller finishes from a copy of itself
check "uninstalled: the folder is gone" test ! -e "$APP"
check "uninstalled: the Start-menu entry is gone" test ! -e "$MENU"
check "uninstalled: .mg is no longer Ankora's" sh -c "! '$W' reg query 'HKLM\\Software\\Classes\\.mg' 2>/dev/null | grep -q Ankora"

if [ $failures = 0 ]; then echo "check-windows-installer: all passed"; else echo "check-windows-installer: $failures failed"; exit 1; fi
