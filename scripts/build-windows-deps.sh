#!/bin/sh
# Cross-builds, once per machine, what the Windows build links against: Qt's
# base module, zlib and libzip from Debian's source packages, and GoogleTest
# from Debian's googletest sources. Each is installed under the cache folder,
# keyed by its Debian version; a finished install is never built again.
#
#   scripts/build-windows-deps.sh            everything
#   scripts/build-windows-deps.sh qt|zlib|libzip|gtest
#
# Prints nothing else on success; prefixes are read back with
# `scripts/build-windows-deps.sh --prefix NAME`.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE="${ANKORA_CACHE:-$HOME/.cache/ankora}"
SRC="$CACHE/src"
# The builds keep the path of their toolchain file: a copy in the cache outlives the work tree.
TOOLCHAIN="$CACHE/mingw-w64-x86_64.cmake"
mkdir -p "$CACHE"
cmp -s "$ROOT/cmake/mingw-w64-x86_64.cmake" "$TOOLCHAIN" 2>/dev/null ||
    cp "$ROOT/cmake/mingw-w64-x86_64.cmake" "$TOOLCHAIN"
JOBS="${ANKORA_DEPS_JOBS:-2}"
# The long builds yield to everything else on the machine.
NICE="nice -n 15"

srcdir() { # the unpacked source package's folder
    ls -d "$SRC/$1"-*/ 2>/dev/null | head -n 1 | sed 's:/$::'
}
srcversion() { # Debian version of the fetched source package, from its .dsc
    sed -n 's/^Version: //p' "$(ls "$SRC/$1"_*.dsc | head -n 1)" | tr ':~' '__'
}
prefix() {
    case "$1" in
    qt) echo "$CACHE/qt6-base-$(srcversion qt6-base)-mingw64" ;;
    zlib) echo "$CACHE/zlib-$(srcversion zlib)-mingw64" ;;
    libzip) echo "$CACHE/libzip-$(srcversion libzip)-zlib-$(srcversion zlib)-mingw64" ;;
    gtest) echo "$CACHE/googletest-$(dpkg-query -W -f='${Version}' googletest | tr ':~' '__')-mingw64" ;;
    esac
}

if [ "${1:-}" = "--prefix" ]; then
    prefix "$2"
    exit 0
fi

build_qt() {
    out=$(prefix qt)
    [ -f "$out/.complete" ] && return 0
    work="$CACHE/build/qt6-base"
    rm -rf "$out"
    # An interrupted build goes on where it stopped, unless its toolchain file is gone.
    if [ -f "$work/CMakeCache.txt" ]; then
        used=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$work/CMakeCache.txt")
        [ -f "$used" ] || rm -rf "$work"
    fi
    # With Direct2D off the Gui module leaves its DirectWrite font engine and
    # database out, but 6.4.2's Windows print engine and platform plugin still
    # call them whenever DirectWrite is on.
    qtsrc=$(srcdir qt6-base)/src
    sed -i 's/^#\( *\)if QT_CONFIG(\(directwrite3\{0,1\}\))$/#\1if QT_CONFIG(\2) \&\& QT_CONFIG(direct2d)/' \
        "$qtsrc/printsupport/platform/windows/qprintengine_win.cpp" \
        "$qtsrc/plugins/platforms/windows/qwindowsintegration.cpp"
    echo "build-windows-deps: Qt's base module into $out (about 40 minutes on 2 cores)"
    # Debian's tree leaves out the Wintab header (no tablet events); the Windows
    # plugin needs dynamic OpenGL off when OpenGL is off; no ICU, so no GBK in
    # QStringConverter (the program converts through code page 936 instead).
    cmake -S "$(srcdir qt6-base)" -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DCMAKE_INSTALL_PREFIX="$out" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_network=ON -DFEATURE_testlib=ON -DFEATURE_concurrent=ON \
        -DFEATURE_printsupport=ON -DFEATURE_widgets=ON
    $NICE cmake --build "$work" -j "$JOBS"
    cmake --install "$work"
    touch "$out/.complete"
    rm -rf "$work"
}

build_zlib() {
    out=$(prefix zlib)
    [ -f "$out/.complete" ] && return 0
    work="$CACHE/build/zlib"
    rm -rf "$work" "$out"
    # Static, linked into libzip's DLL: Debian's tree has no Windows resource
    # script for zlib's own DLL.
    cmake -S "$(srcdir zlib)" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    $NICE cmake --build "$work" -j "$JOBS" --target zlibstatic
    mkdir -p "$out/lib" "$out/include"
    cp "$work/libzlibstatic.a" "$out/lib/libz.a"
    cp "$work/zconf.h" "$(srcdir zlib)/zlib.h" "$out/include/"
    touch "$out/.complete"
    rm -rf "$work"
}

build_libzip() {
    build_zlib
    out=$(prefix libzip)
    [ -f "$out/.complete" ] && return 0
    work="$CACHE/build/libzip"
    rm -rf "$work" "$out"
    # Only deflate: the Word export writes plain zip packages.
    cmake -S "$(srcdir libzip)" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
        -DZLIB_INCLUDE_DIR="$(prefix zlib)/include" -DZLIB_LIBRARY="$(prefix zlib)/lib/libz.a" \
        -DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DENABLE_WINDOWS_CRYPTO=ON \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
    $NICE cmake --build "$work" -j "$JOBS"
    cmake --install "$work"
    touch "$out/.complete"
    rm -rf "$work"
}

build_gtest() {
    out=$(prefix gtest)
    [ -f "$out/.complete" ] && return 0
    work="$CACHE/build/googletest"
    rm -rf "$work" "$out"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -Dgtest_disable_pthreads=OFF
    $NICE cmake --build "$work" -j "$JOBS"
    cmake --install "$work"
    touch "$out/.complete"
    rm -rf "$work"
}

case "${1:-all}" in
qt) build_qt ;;
zlib) build_zlib ;;
libzip) build_libzip ;;
gtest) build_gtest ;;
all) build_qt; build_libzip; build_gtest ;;
*) echo "usage: $0 [qt|zlib|libzip|gtest|--prefix NAME]" >&2; exit 2 ;;
esac
