#!/usr/bin/env bash
# Benchmark: waybills of one sample template (14 Chinese text fields and a Code 128 each), drawn
# by the program's print drawing, against the same records and an equivalent label through
# glabels-3-batch (Debian package glabels, installed for this benchmark only, never by the build).
#
# Ours is measured twice: the way a print run makes its documents (one PDF per waybill, each
# handed to the run's document sink, which here writes it to a file instead of a queue), and as
# pages of one PDF. Prints the wall times, the peak memory (/usr/bin/time -v) and the ratios of
# the per-document path to the peer. Any side that fails, or that yields fewer pages than
# waybills, fails the benchmark.
#
#   tools/bench/print-vs-peer.sh [build folder] [count]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
count=${2:-1000}
bench="$build/tests/printing/bench_print_waybills"
fail() { echo "print-vs-peer: $*" >&2; exit 1; }
[ -x "$bench" ] || fail "build $bench first (cmake --build $build --target bench_print_waybills)"
command -v glabels-3-batch >/dev/null || fail "glabels-3-batch is missing (apt-get install glabels)"
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (apt-get install time)"
command -v pdfinfo >/dev/null && command -v pdfunite >/dev/null || fail "pdfinfo and pdfunite are missing (poppler-utils)"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen
"$bench" --peer-dir "$dir" --count "$count" || fail "the peer's files could not be written"

# One warm-up each (font caches), then the measured runs.
"$bench" --count 10 --documents "$dir/warm" >/dev/null || fail "our warm-up run failed"
glabels-3-batch -o "$dir/warm-peer.pdf" "$dir/waybill.glabels" >/dev/null 2>&1 || fail "glabels-3-batch failed its warm-up run"

/usr/bin/time -v "$bench" --count "$count" --documents "$dir/docs" >"$dir/docs.out" 2>"$dir/docs.time" ||
  { cat "$dir/docs.time" >&2; fail "our per-document run failed"; }
/usr/bin/time -v "$bench" --count "$count" --out "$dir/book.pdf" >"$dir/book.out" 2>"$dir/book.time" ||
  { cat "$dir/book.time" >&2; fail "our one-PDF run failed"; }
/usr/bin/time -v glabels-3-batch -o "$dir/peer.pdf" "$dir/waybill.glabels" >"$dir/peer.out" 2>"$dir/peer.time" ||
  { cat "$dir/peer.out" "$dir/peer.time" >&2; fail "glabels-3-batch failed"; }

seconds() { # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
kilobytes() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

# Every document of the per-document run is one page: all of them merged count the waybills.
docs=("$dir"/docs/*.pdf)
[ "${#docs[@]}" -eq "$count" ] || fail "the per-document run wrote ${#docs[@]} documents for $count waybills"
pdfunite "${docs[@]}" "$dir/docs-merged.pdf" || fail "the per-document run's documents do not merge"
docs_pages=$(pages "$dir/docs-merged.pdf")
book_pages=$(pages "$dir/book.pdf")
peer_pages=$(pages "$dir/peer.pdf")
for side in "per-document:$docs_pages" "one PDF:$book_pages" "glabels:$peer_pages"; do
  [ "${side#*:}" = "$count" ] || fail "${side%%:*} made ${side#*:} pages for $count waybills"
done

docs_s=$(seconds "$dir/docs.time"); book_s=$(seconds "$dir/book.time"); peer_s=$(seconds "$dir/peer.time")
docs_kb=$(kilobytes "$dir/docs.time"); book_kb=$(kilobytes "$dir/book.time"); peer_kb=$(kilobytes "$dir/peer.time")
echo "waybills:            $count (pages: per-document $docs_pages, one PDF $book_pages, glabels $peer_pages)"
echo "per-document (run):  ${docs_s} s, peak ${docs_kb} kB  ($(du -sk "$dir/docs" | cut -f1) kB written)"
echo "one PDF:             ${book_s} s, peak ${book_kb} kB"
echo "glabels-3-batch:     ${peer_s} s, peak ${peer_kb} kB"
echo "load while measured: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
awk -v a="$docs_s" -v b="$peer_s" -v c="$docs_kb" -v d="$peer_kb" 'BEGIN {
  printf "speed ratio:         %.1fx faster per document than the peer (goal: at least 5x)\n", (a > 0 ? b / a : 0)
  printf "memory ratio:        %.3f of the peer'"'"'s peak (goal: at most 0.1)\n", (d > 0 ? c / d : 0)
}'
