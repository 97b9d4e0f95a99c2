#!/bin/sh
# Regenerates samples/ with the synthetic test-file generator.
# Usage: scripts/make-samples.sh path/to/mgsynth
set -eu
MGSYNTH=${1:-build/release/tools/mgsynth}
OUT=$(dirname "$0")/../samples
mkdir -p "$OUT"
"$MGSYNTH" -o "$OUT/A01.mg" --length 3.0 --exposed 0.2 --grouting 0.95 --seed 11 --project 0001 --number A01 --date 2026-11-20
"$MGSYNTH" -o "$OUT/A02.mg" --length 3.0 --exposed 0.25 --grouting 0.9 --seed 12 --project 青石岭 --number A02 --date 2026-11-20 --analysis 0 --info
"$MGSYNTH" -o "$OUT/A03.mg" --samples 1024 --length 4.5 --exposed 0.3 --grouting 0.6 --defect 1.2:0.4 --seed 13 --project 青石岭 --number A03 --date 2026-11-21 --analysis 1 --info
"$MGSYNTH" -o "$OUT/A04.mg" --samples 1024 --interval 20 --length 6.0 --exposed 0.2 --grouting 0.85 --seed 14 --project 0002 --number A04 --date 2026-11-21 --info
"$MGSYNTH" -o "$OUT/A05.mg" --samples 512 --length 2.0 --exposed 0.15 --grouting 0.9 --seed 15 --project 0002 --number A05 --date 2026-11-22 --analysis 2
"$MGSYNTH" -o "$OUT/A06.mg" --samples 512 --length 2.5 --exposed 0.2 --grouting 0.2 --noise 10 --seed 16 --project 0002 --number A06 --date 2026-11-22
"$MGSYNTH" -o "$OUT/B01.mg" --interval 5 --length 6.0 --exposed 0.2 --system-speed 4200 --grouting 0.75 --defect 2.0:0.5 --seed 21 --project 北坡边坡 --number B01 --date 2026-12-01 --info
"$MGSYNTH" -o "$OUT/B02.mg" --length 4.0 --exposed 0.3 --body-speed 5100 --system-speed 3800 --grouting 0.8 --seed 22 --project 北坡边坡 --number B02 --date 2026-12-01 --analysis 0
