#!/bin/bash
# Runs ankora-cli of the Windows build (under Wine) and of the Linux build on the
# same files and compares what they write: info, spectrum, evaluate, report
# --texts and summary --csv byte for byte (paths aside), the files set-info
# writes byte for byte, and the text of the PDF and Word reports.
# The files: samples/ and 50 generated files with Chinese texts, in a folder
# with a Chinese name; Windows is given them as Z:\...\ paths with backslashes.
#   scripts/compare-windows.sh [LINUX_BUILD_DIR]     (after make windows)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
LINUX=${1:-build/release}
WINCLI="$ROOT/build/windows/Ankora/ankora-cli.exe"
[ -x "$LINUX/src/ankora-cli" ] || { echo "compare-windows: build $LINUX first (make release)" >&2; exit 2; }
[ -f "$WINCLI" ] || { echo "compare-windows: run make windows first" >&2; exit 2; }
./scripts/setup.sh python3-docx poppler-utils >/dev/null

WORK=$(mktemp -d /tmp/ankora-compare.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
DATA="$WORK/锚杆 检测数据"
mkdir -p "$DATA"
cp samples/*.mg "$DATA/"

# 50 files: every sample count, interval and analysis state, Chinese project names and numbers.
counts=(512 1024 2048)
intervals=(5 10 20)
for i in $(seq 1 50); do
    args=(-o "$DATA/隧道K$i.mg" --seed "$i" --samples "${counts[i % 3]}" --interval "${intervals[(i / 3) % 3]}"
          --length "$(echo "2 + ($i % 7) * 0.5" | bc)" --exposed 0.2 --grouting "0.$((50 + i % 45))"
          --project "青石岭隧道第$((i % 5 + 1))标段" --number "锚杆-$i号" --date "2026-11-$((10 + i % 18))")
    (( i % 4 != 0 )) && args+=(--info)
    (( i % 3 == 0 )) && args+=(--analysis "$((i % 3))")
    (( i % 5 == 0 )) && args+=(--defect "1.$((i % 9)):0.3")
    "$LINUX/tools/mgsynth" "${args[@]}" >/dev/null
done

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$DATA" -name '*.mg' -print0 | sort -z)
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
winfiles=()
for f in "${files[@]}"; do winfiles+=("$(winpath "$f")"); done
echo "compare-windows: ${#files[@]} files in $DATA"

linux() { QT_QPA_PLATFORM=offscreen "$LINUX/src/ankora-cli" "$@"; }
windows() { ./scripts/wine-run.sh "$WINCLI" "$@"; }

# The Windows output with its paths written as the Linux ones: Z:\...\ becomes
# /.../; json: backslashes are escaped there (no other text holds one).
unwin() { # json|raw
    /usr/bin/python3 -c '
import sys
mode, work = sys.argv[1], sys.argv[2]
data = sys.stdin.buffer.read()
win = ("Z:" + work.replace("/", "\\")).encode()
if mode == "json":
    data = data.replace(win.replace(b"\\", b"\\\\"), work.encode()).replace(b"\\\\", b"/")
else:
    data = data.replace(win, work.encode()).replace(b"\\", b"/")
sys.stdout.buffer.write(data)
' "$1" "$WORK"
}

failures=0
same() { # what, linux file, windows file
    if cmp -s "$2" "$3"; then
        echo "  same: $1"
    else
        echo "  DIFFERENT: $1"
        diff <(head -c 20000 "$2") <(head -c 20000 "$3") | head -n 20 || true
        failures=$((failures + 1))
    fi
}

compare() { # name, args before the files
    local name=$1
    shift
    linux "$@" "${files[@]}" >"$WORK/$name.linux" 2>/dev/null || true
    windows "$@" "${winfiles[@]}" 2>/dev/null | unwin json >"$WORK/$name.win" || true
    same "$name" "$WORK/$name.linux" "$WORK/$name.win"
}

compare info info
compare info-samples info --samples
compare spectrum spectrum
compare evaluate evaluate
compare report-texts report --texts
compare report-texts-8 report --texts --per-page 8 --design-grade B

# summary --csv: the table written and the lines printed.
linux summary --csv "$WORK/linux.csv" "$DATA" >"$WORK/summary.linux" 2>/dev/null || true
windows summary --csv "$(winpath "$WORK/win.csv")" "$(winpath "$DATA")" 2>/dev/null | unwin json >"$WORK/summary.win" || true
same "summary --csv (printed)" "$WORK/summary.linux" "$WORK/summary.win"
unwin raw <"$WORK/win.csv" >"$WORK/win.csv.unix" || true
same "summary --csv (table)" "$WORK/linux.csv" "$WORK/win.csv.unix"

# set-info with Chinese texts: the files written are the same, and read back the same.
mkdir -p "$WORK/set-linux" "$WORK/set-win"
cp "$DATA"/*.mg "$WORK/set-linux/"
cp "$DATA"/*.mg "$WORK/set-win/"
setargs=(--title "青石岭隧道锚杆无损检测报告" --works "青石岭隧道工程" --item "锚杆质量检测（第三批）"
         --number "检-2026-001" --position "左洞K12+300～K12+450" --section "第二合同段"
         --install-date 2026-10-01 --test-date 2026-11-20 --builder "中铁某局集团有限公司"
         --tester "张三、李四" --bolt-type 2 --rock-grade 3 --design-diameter 25 --design-length 4.5
         --test-diameter 25)
sl=()
sw=()
for f in "$WORK"/set-linux/*.mg; do sl+=("$f"); done
for f in "$WORK"/set-win/*.mg; do sw+=("$(winpath "$f")"); done
linux set-info "${setargs[@]}" --batch "${sl[@]}" >/dev/null 2>&1 || true
windows set-info "${setargs[@]}" --batch "${sw[@]}" >/dev/null 2>&1 || true
setdiff=0
for f in "$WORK"/set-linux/*.mg; do
    cmp -s "$f" "$WORK/set-win/$(basename "$f")" || { setdiff=$((setdiff + 1)); echo "    differs: $(basename "$f")"; }
done
if [ $setdiff = 0 ]; then echo "  same: set-info (the files written)"; else echo "  DIFFERENT: set-info, $setdiff files"; failures=$((failures + 1)); fi
linux info "${sl[@]}" 2>/dev/null | sed "s|$WORK/set-linux|X|g" >"$WORK/setback.linux" || true
windows info "${sw[@]}" 2>/dev/null | unwin json | sed "s|$WORK/set-win|X|g" >"$WORK/setback.win" || true
same "set-info read back (info)" "$WORK/setback.linux" "$WORK/setback.win"
grep -c '青石岭隧道工程' "$WORK/setback.win" >/dev/null || { echo "  set-info: the Chinese texts are missing"; failures=$((failures + 1)); }

# The PDF report and the Word report: the same text.
few=("${files[@]:0:12}")
fewwin=("${winfiles[@]:0:12}")
linux report --per-page 4 --pdf "$WORK/linux.pdf" "${few[@]}" >/dev/null 2>&1 || true
windows report --per-page 4 --pdf "$(winpath "$WORK/win.pdf")" "${fewwin[@]}" >/dev/null 2>&1 || true
# The same words on the same lines; the gaps between them follow each system's
# font metrics, so runs of spaces count as one.
for f in linux win; do
    pdftotext -layout "$WORK/$f.pdf" - | sed -e 's/  */ /g' -e 's/ *$//' >"$WORK/$f.pdf.txt"
done
same "report --pdf (pdftotext)" "$WORK/linux.pdf.txt" "$WORK/win.pdf.txt"
for t in 1 2; do
    linux word --template $t --out "$WORK/linux$t.docx" "${few[@]}" >/dev/null 2>&1 || true
    windows word --template $t --out "$(winpath "$WORK/win$t.docx")" "${fewwin[@]}" >/dev/null 2>&1 || true
    for side in linux win; do
        /usr/bin/python3 -c '
import sys, docx
d = docx.Document(sys.argv[1])
out = [p.text for p in d.paragraphs]
for t in d.tables:
    for r in t.rows:
        out.append(" | ".join(c.text for c in r.cells))
out.append("pictures: %d" % len(d.inline_shapes))
print("\n".join(out))' "$WORK/$side$t.docx" >"$WORK/$side$t.docx.txt"
    done
    same "word --template $t --out (python-docx)" "$WORK/linux$t.docx.txt" "$WORK/win$t.docx.txt"
done

if [ "${KEEP:-0}" = 1 ]; then trap - EXIT; echo "compare-windows: kept $WORK"; fi
if [ $failures = 0 ]; then
    echo "compare-windows: all the same"
else
    echo "compare-windows: $failures differences"
    exit 1
fi
