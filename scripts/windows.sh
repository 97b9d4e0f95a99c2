#!/bin/sh
# The Windows release, cross-built on Debian and run under Wine.
#   scripts/windows.sh build       ankora.exe, ankora-cli.exe, WordLibrary.dll laid out in build/windows/Ankora/
#   scripts/windows.sh installer   build/windows/Ankora-Setup-<version>.exe and Ankora-<version>-windows.zip
#   scripts/windows.sh test        the test executables under Wine; lists the tests skipped there
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
WIN=build/windows
BUILD=$WIN/build
DIST=$WIN/Ankora
JOBS="${JOBS:-2}"
MINGW=x86_64-w64-mingw32
VERSION=$(sed -n 's/^project(Ankora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

setup() {
    ./scripts/setup-windows.sh
    ./scripts/build-windows-deps.sh
}

configure() {
    qt=$(./scripts/build-windows-deps.sh --prefix qt)
    libzip=$(./scripts/build-windows-deps.sh --prefix libzip)
    zlib=$(./scripts/build-windows-deps.sh --prefix zlib)
    gtest=$(./scripts/build-windows-deps.sh --prefix gtest)
    prefixes="$qt;$libzip;$zlib;$gtest"
    if [ -f "$BUILD/CMakeCache.txt" ] && grep -qF "CMAKE_PREFIX_PATH:UNINITIALIZED=$prefixes" "$BUILD/CMakeCache.txt"; then
        return 0
    fi
    launcher=""
    if command -v ccache >/dev/null 2>&1; then
        launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
    rm -f "$BUILD/CMakeCache.txt"
    # Qt's toolchain file (as qt-cmake uses it) finds the host tools; ours chains in.
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/wine-run.sh" \
        -DANKORA_TESTS=ON $launcher
}

# The DLLs a PE file imports that the cross build provides, and theirs in turn;
# the system's own DLLs (KERNEL32, USER32, ...) are found nowhere here and stay out.
copy_imports() { # dest file...
    dest=$1
    shift
    qt=$(./scripts/build-windows-deps.sh --prefix qt)
    libzip=$(./scripts/build-windows-deps.sh --prefix libzip)
    search="$qt/bin $libzip/bin $(ls -d /usr/lib/gcc/$MINGW/*-posix | head -n 1) /usr/$MINGW/lib"
    queue="$*"
    while [ -n "$queue" ]; do
        next=""
        for f in $queue; do
            for dll in $($MINGW-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
                [ -e "$dest/$dll" ] && continue
                for d in $search; do
                    found=$(find "$d" -maxdepth 1 -iname "$dll" | head -n 1)
                    if [ -n "$found" ]; then
                        cp "$found" "$dest/$dll"
                        next="$next $dest/$dll"
                        break
                    fi
                done
            done
        done
        queue=$next
    done
}

deploy() {
    qt=$(./scripts/build-windows-deps.sh --prefix qt)
    rm -rf "$DIST"
    mkdir -p "$DIST/platforms" "$DIST/styles" "$DIST/imageformats" "$DIST/translations"
    cp "$BUILD/src/ankora.exe" "$BUILD/src/ankora-cli.exe" "$BUILD/src/WordLibrary.dll" "$DIST/"
    # windows: the desktop and ankora-cli; offscreen: for running without a display.
    cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$DIST/platforms/"
    cp "$qt/plugins/styles/"*.dll "$DIST/styles/"
    cp "$qt/plugins/imageformats/"*.dll "$DIST/imageformats/"
    # Printing on Windows is in Qt6PrintSupport.dll itself: no print plugin.
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$DIST/translations/"
    # Qt's folders are the program's folder, wherever it is installed.
    printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$DIST/qt.conf"
    copy_imports "$DIST" "$DIST"/*.exe "$DIST"/*.dll "$DIST"/*/*.dll
    $MINGW-strip --strip-unneeded "$DIST"/*.exe "$DIST"/*.dll "$DIST"/*/*.dll
    echo "windows: $DIST"
}

build() {
    setup
    configure
    cmake --build "$BUILD" -j "$JOBS" --target ankora ankora-cli WordLibrary
    deploy
}

installer() {
    out="$ROOT/$WIN/Ankora-Setup-$VERSION.exe"
    rm -f "$out"
    makensis -V2 -DVERSION="$VERSION" -DSOURCE_DIR="$ROOT/$DIST" -DOUT_FILE="$out" \
        packaging/windows/Ankora.nsi
    zip="$ROOT/$WIN/Ankora-$VERSION-windows.zip"
    rm -f "$zip"
    (cd "$WIN" && zip -q -r "$zip" Ankora)
    echo "windows: $out"
    echo "windows: $zip"
}

run_tests() {
    setup
    configure
    cmake --build "$BUILD" -j "$JOBS"
    status=0
    (cd "$BUILD" && QT_QPA_PLATFORM=offscreen xvfb-run -a -s '-screen 0 1920x1080x24' \
        ctest --output-on-failure) || status=$?
    # What does not run under Wine says so with GTEST_SKIP and its reason.
    echo "Tests skipped under Wine:"
    awk '{ sub(/\r$/, "") } /^\[ RUN      \]/ { test = $4 }
         /: Skipped$/ { getline reason; sub(/\r$/, "", reason); print "  " test ": " reason }' \
        "$BUILD/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u
    return $status
}

case "${1:-}" in
build) build ;;
installer) installer ;;
test) run_tests ;;
*) echo "usage: $0 build|installer|test" >&2; exit 2 ;;
esac
