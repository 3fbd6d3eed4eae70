# Fuzzes the scrambler and the template grammar for a few seconds (clang, libFuzzer).
# Sourced by test.sh from the project folder; a crash fails the run.
(
    set -euo pipefail
    fuzz_dir=${VQPO_FUZZ_BUILD_DIR:-build-fuzz}
    if [ ! -f "$fuzz_dir/build.ninja" ]; then
      CC=clang-14 CXX=clang++-14 cmake -S . -B "$fuzz_dir" -G Ninja -DVQPO_FUZZ=ON -DVQPO_BUILD_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
    fi
    cmake --build "$fuzz_dir" --target fuzz_waybill_decode >/dev/null
    mkdir -p fuzz/corpus-run/waybill_decode
    log="$fuzz_dir/fuzz_waybill_decode.log"
    if ! ASAN_OPTIONS=detect_leaks=0 "$fuzz_dir/fuzz/fuzz_waybill_decode" -max_total_time=10 -max_len=4096 \
      -artifact_prefix="$fuzz_dir/" fuzz/corpus-run/waybill_decode fuzz/corpus/waybill_decode >"$log" 2>&1; then
      cat "$log"
      exit 1
    fi
    tail -n 1 "$log"
  )
