#!/usr/bin/env bash
# Benchmark: waybills of one sample template (14 Chinese text fields and a Code 128 each), drawn
# by the program's print drawing, against the same records and an equivalent label through
# glabels-3-batch (Debian package glabels, installed for this benchmark only, never by the build).
#
# Ours is measured two ways: the way a print run makes its documents (one PDF per waybill, each
# handed to the run's document sink, which here writes it to a file instead of a queue), and as
# pages of one PDF. A loaded machine makes one run of a side vary a lot, so the three kinds of
# run take turns, `runs` rounds of each (at least 3): each side's median, fastest and slowest
# wall time and its largest peak memory (/usr/bin/time -v) are printed, and the ratios of both of
# our ways to the peer, from the medians. Any run that fails, or that yields fewer pages than
# waybills, fails the benchmark.
#
#   tools/bench/print-vs-peer.sh [build folder] [count] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
count=${2:-1000}
runs=${3:-3}
bench="$build/tests/printing/bench_print_waybills"
fail() { echo "print-vs-peer: $*" >&2; exit 1; }
[ "$runs" -ge 3 ] 2>/dev/null || fail "give at least 3 runs of each side (not $runs)"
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

seconds() { # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"
}
kilobytes() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
# The figures of one side's runs, one a line: "median fastest slowest".
spread() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'; }
largest() { sort -g | tail -n 1; }

# One run of a side: its wall time and peak memory are appended to <side>.s and <side>.kb, and
# its pages counted.
run_docs() {
  rm -rf "$dir/docs"
  /usr/bin/time -v "$bench" --count "$count" --documents "$dir/docs" >"$dir/docs.out" 2>"$dir/docs.time" ||
    { cat "$dir/docs.time" >&2; fail "our per-document run failed"; }
  # Every document of the per-document run is one page: all of them merged count the waybills.
  local docs=("$dir"/docs/*.pdf)
  [ "${#docs[@]}" -eq "$count" ] || fail "the per-document run wrote ${#docs[@]} documents for $count waybills"
  pdfunite "${docs[@]}" "$dir/docs-merged.pdf" || fail "the per-document run's documents do not merge"
  docs_pages=$(pages "$dir/docs-merged.pdf")
  [ "$docs_pages" = "$count" ] || fail "per-document made $docs_pages pages for $count waybills"
  docs_kbw=$(du -sk "$dir/docs" | cut -f1)
  seconds "$dir/docs.time" >>"$dir/docs.s"
  kilobytes "$dir/docs.time" >>"$dir/docs.kb"
}
run_book() {
  rm -f "$dir/book.pdf"
  /usr/bin/time -v "$bench" --count "$count" --out "$dir/book.pdf" >"$dir/book.out" 2>"$dir/book.time" ||
    { cat "$dir/book.time" >&2; fail "our one-PDF run failed"; }
  book_pages=$(pages "$dir/book.pdf")
  [ "$book_pages" = "$count" ] || fail "one PDF made $book_pages pages for $count waybills"
  seconds "$dir/book.time" >>"$dir/book.s"
  kilobytes "$dir/book.time" >>"$dir/book.kb"
}
run_peer() {
  rm -f "$dir/peer.pdf"
  /usr/bin/time -v glabels-3-batch -o "$dir/peer.pdf" "$dir/waybill.glabels" >"$dir/peer.out" 2>"$dir/peer.time" ||
    { cat "$dir/peer.out" "$dir/peer.time" >&2; fail "glabels-3-batch failed"; }
  peer_pages=$(pages "$dir/peer.pdf")
  [ "$peer_pages" = "$count" ] || fail "glabels made $peer_pages pages for $count waybills"
  seconds "$dir/peer.time" >>"$dir/peer.s"
  kilobytes "$dir/peer.time" >>"$dir/peer.kb"
}

# The sides take turns, each round in another order, so that a stretch of load meets all three.
orders=("docs book peer" "book peer docs" "peer docs book")
for ((round = 0; round < runs; round++)); do
  for side in ${orders[round % 3]}; do "run_$side"; done
done

read -r docs_s docs_min docs_max < <(spread <"$dir/docs.s")
read -r book_s book_min book_max < <(spread <"$dir/book.s")
read -r peer_s peer_min peer_max < <(spread <"$dir/peer.s")
docs_kb=$(largest <"$dir/docs.kb"); book_kb=$(largest <"$dir/book.kb"); peer_kb=$(largest <"$dir/peer.kb")
echo "waybills:            $count (pages: per-document $docs_pages, one PDF $book_pages, glabels $peer_pages)"
echo "runs:                $runs of each side, taking turns; wall time median (fastest-slowest), largest peak"
echo "per-document (run):  ${docs_s} s (${docs_min}-${docs_max}), peak ${docs_kb} kB  (${docs_kbw} kB written)"
echo "one PDF:             ${book_s} s (${book_min}-${book_max}), peak ${book_kb} kB"
echo "glabels-3-batch:     ${peer_s} s (${peer_min}-${peer_max}), peak ${peer_kb} kB"
echo "load while measured: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
awk -v docs="$docs_s" -v book="$book_s" -v peer="$peer_s" -v docs_kb="$docs_kb" -v book_kb="$book_kb" -v peer_kb="$peer_kb" 'BEGIN {
  printf "speed ratio:         %.1fx faster than the peer with one PDF a document, %.1fx with one PDF (goal: at least 5x)\n",
         (docs > 0 ? peer / docs : 0), (book > 0 ? peer / book : 0)
  printf "memory ratio:        %.3f of the peer'"'"'s peak with one PDF a document, %.3f with one PDF (goal: at most 0.1)\n",
         (peer_kb > 0 ? docs_kb / peer_kb : 0), (peer_kb > 0 ? book_kb / peer_kb : 0)
}'
