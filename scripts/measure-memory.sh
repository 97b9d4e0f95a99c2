#!/bin/sh
# Peak memory of the long jobs: a 1000-test report as PDF (16 and 1 per page),
# a Word document of 1000 tests at 1 per page, and `info --samples` over 10,000
# files. Usage: scripts/measure-memory.sh [build/release]
set -eu
BUILD=${1:-build/release}
CLI=$BUILD/src/ankora-cli
SYNTH=$BUILD/tools/mgsynth
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

peak() {  # label, command...
    label=$1
    shift
    /usr/bin/time -f "%M %e" -o "$WORK/time" "$@" > /dev/null 2> "$WORK/err" || true
    set -- $(cat "$WORK/time")
    printf '%-40s peak %6d MB  %7.1f s\n' "$label" $(( $1 / 1024 )) "$2"
}

mkdir -p "$WORK/t"
i=0
while [ $i -lt 1000 ]; do
    "$SYNTH" -o "$WORK/t/T$(printf %04d $i).mg" --seed $((i + 1)) --analysis $((i % 3)) --info > /dev/null
    i=$((i + 1))
done
peak "report 1000 tests, 16 per page, PDF" "$CLI" report --per-page 16 --pdf "$WORK/a.pdf" "$WORK"/t/*.mg
peak "report 1000 tests, 1 per page, PDF" "$CLI" report --per-page 1 --pdf "$WORK/b.pdf" "$WORK"/t/*.mg
peak "word 1000 tests, 1 per page" "$CLI" word --per-page 1 --out "$WORK/c.docx" "$WORK"/t/*.mg

mkdir -p "$WORK/many"
i=0
while [ $i -lt 10000 ]; do
    cp "$WORK/t/T$(printf %04d $((i % 1000))).mg" "$WORK/many/M$(printf %05d $i).mg"
    i=$((i + 1))
done
peak "info --samples, 10,000 files" "$CLI" info --samples "$WORK"/many/*.mg
peak "info --samples, 1 file" "$CLI" info --samples "$WORK/many/M00000.mg"
