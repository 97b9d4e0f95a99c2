#!/bin/sh
# Writes one report of each template with the release build of libWordLibrary and
# checks that office software opens them: LibreOffice converts each to PDF and
# python-docx reads each; exits non-zero when either fails. OUT=DIR keeps the results.
set -eu
cd "$(dirname "$0")/.."

BUILD_DIR=build/office
JOBS=${JOBS:-1}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DANKORA_WORDLIB=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target WordLibrary wordlib_sample ankora-cli

work=$(mktemp -d /tmp/check-office.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
out=${OUT:-$work/out}
mkdir -p "$out"

QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/wordlib/wordlib_sample" "$out"

# The program's own export of samples/, with both templates at 1 and 8 per page.
mkdir -p "$work/samples"
cp samples/*.mg "$work/samples/"
for template in 1 2; do
    for per in 1 8; do
        "$BUILD_DIR/src/ankora-cli" word --template $template --per-page $per \
            --out "$out/export-template$template-$per.docx" "$work"/samples/*.mg >/dev/null 2>&1
    done
done

status=0
for doc in "$out"/*.docx; do
    name=$(basename "$doc" .docx)
    rm -f "$out/$name.pdf"
    if ! libreoffice -env:UserInstallation="file://$work/profile" --headless \
        --convert-to pdf --outdir "$out" "$doc" >"$work/$name.log" 2>&1 ||
        [ ! -s "$out/$name.pdf" ]; then
        echo "check-office: LibreOffice could not convert $name.docx" >&2
        cat "$work/$name.log" >&2
        status=1
        continue
    fi
    if ! contents=$(/usr/bin/python3 -c '
import sys, docx
d = docx.Document(sys.argv[1])
print("%d paragraphs, %d tables, %d pictures" % (len(d.paragraphs), len(d.tables), len(d.inline_shapes)))
' "$doc"); then
        echo "check-office: python-docx could not open $name.docx" >&2
        status=1
        continue
    fi
    echo "check-office: $name.docx ok: $contents; PDF of $(wc -c <"$out/$name.pdf") bytes"
done
exit $status
