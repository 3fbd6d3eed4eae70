#!/usr/bin/env bash
# Benchmark: 1,000 waybills of one sample template (14 Chinese text fields and a Code 128 each)
# drawn to one PDF by the program's print drawing, against the same records and an equivalent
# label through glabels-3-batch (Debian package glabels, installed for this benchmark only).
# Prints both wall times, both peak memory figures (/usr/bin/time -v) and the ratios.
#
#   tools/bench/print-vs-peer.sh [build folder] [count]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
count=${2:-1000}
bench="$build/tests/printing/bench_print_waybills"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target bench_print_waybills)"; exit 1; }
command -v glabels-3-batch >/dev/null || { echo "glabels-3-batch is missing (apt-get install glabels)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
"$bench" --peer-dir "$dir" --count "$count"

# One warm-up each (font caches), then the measured runs.
"$bench" --count 10 --out "$dir/warm.pdf" >/dev/null
glabels-3-batch -o "$dir/warm-peer.pdf" "$dir/waybill.glabels" >/dev/null 2>&1 || true

/usr/bin/time -v "$bench" --count "$count" --out "$dir/ours.pdf" >"$dir/ours.out" 2>"$dir/ours.time"
/usr/bin/time -v glabels-3-batch -o "$dir/peer.pdf" "$dir/waybill.glabels" >"$dir/peer.out" 2>"$dir/peer.time"

seconds() { # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
kilobytes() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

ours_s=$(seconds "$dir/ours.time"); peer_s=$(seconds "$dir/peer.time")
ours_kb=$(kilobytes "$dir/ours.time"); peer_kb=$(kilobytes "$dir/peer.time")
echo "waybills:          $count (pages: ours $(pages "$dir/ours.pdf"), glabels $(pages "$dir/peer.pdf"))"
echo "wall time:         ours ${ours_s} s, glabels ${peer_s} s"
echo "peak memory:       ours ${ours_kb} kB, glabels ${peer_kb} kB"
awk -v a="$ours_s" -v b="$peer_s" -v c="$ours_kb" -v d="$peer_kb" 'BEGIN {
  printf "speed ratio:       %.1fx faster (goal: at least 5x)\n", (a > 0 ? b / a : 0)
  printf "memory ratio:      %.3f of the peak (goal: at most 0.1)\n", (d > 0 ? c / d : 0)
}'
