#!/bin/sh
# Installs what the Windows cross build needs, from Debian packages only, and
# fetches the Debian source packages it builds (Qt's base module, zlib, libzip)
# into the cache folder. Idempotent: apt-get update runs at most once, and only
# when something is missing.
set -eu

CACHE="${ANKORA_CACHE:-$HOME/.cache/ankora}"
SRC="$CACHE/src"

PACKAGES="
g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
wine64 nsis zip xvfb xauth imagemagick
cmake ninja-build make perl python3 pkg-config dpkg-dev
qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
"
SOURCES="qt6-base zlib libzip"

SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# Source packages come from the same archive as the machine's binary packages:
# the deb-src entry is a copy of the existing entry, nothing else.
DEBSRC=/etc/apt/sources.list.d/ankora-deb-src.sources
need_debsrc=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    need_debsrc=1
fi

need_sources=0
for s in $SOURCES; do
    if ! ls -d "$SRC/$s"-*/ >/dev/null 2>&1; then
        need_sources=1
    fi
done

if [ $need_debsrc = 1 ]; then
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q '^Types:.*\bdeb\b' "$f" || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
        echo >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
        [ -s "$tmp.list" ] && $SUDO cp "$tmp.list" /etc/apt/sources.list.d/ankora-deb-src.list
        rm -f "$tmp.list"
    fi
    [ -s "$tmp" ] && $SUDO cp "$tmp" "$DEBSRC" && $SUDO chmod 644 "$DEBSRC"
    rm -f "$tmp"
fi

if [ -n "$missing" ] || [ $need_debsrc = 1 ] || [ $need_sources = 1 ]; then
    if [ -n "$missing" ] || [ $need_debsrc = 1 ] || ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then
        $SUDO apt-get update -q
    fi
fi

if [ -n "$missing" ]; then
    echo "setup-windows: installing$missing"
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi

mkdir -p "$SRC"
for s in $SOURCES; do
    if ! ls -d "$SRC/$s"-*/ >/dev/null 2>&1; then
        echo "setup-windows: fetching the source package $s"
        # A mirror may lack the newest upload's source: then take the newest it has.
        if ! (cd "$SRC" && apt-get source -q "$s"); then
            fetched=0
            for v in $(apt-cache showsrc "$s" | sed -n 's/^Version: //p' | sort -u -r -V); do
                if (cd "$SRC" && apt-get source -q "$s=$v"); then
                    fetched=1
                    break
                fi
            done
            [ $fetched = 1 ] || { echo "setup-windows: cannot fetch the source of $s" >&2; exit 1; }
        fi
    fi
done
