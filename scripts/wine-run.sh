#!/bin/sh
# Runs a program of the Windows build under Wine, with the DLLs of the cross
# build (Qt, libzip, the MinGW runtime) on its search path. Used by CTest as the
# cross-compiling emulator and by hand:
#   scripts/wine-run.sh build/windows/Ankora/ankora-cli.exe info samples/x.mg
# Wine needs an X display even for offscreen runs (without one a program may do
# its work and never exit): without DISPLAY this starts its own Xvfb.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE="${ANKORA_CACHE:-$HOME/.cache/ankora}"
WINE="${ANKORA_WINE:-/usr/lib/wine/wine64}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1920x1080x24' "$0" "$@"
fi

export WINEPREFIX="${WINEPREFIX:-$CACHE/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No prompts to install Mono or Gecko into a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Program arguments and file names pass through the Unix locale.
export LANG="${LANG:-C.UTF-8}"

winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
dirs="$("$ROOT/scripts/build-windows-deps.sh" --prefix qt)/bin
$("$ROOT/scripts/build-windows-deps.sh" --prefix libzip)/bin
$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix | head -n 1)
/usr/x86_64-w64-mingw32/lib"
path=""
for d in $dirs; do
    path="$path${path:+;}$(winpath "$d")"
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"

exec "$WINE" "$@"
