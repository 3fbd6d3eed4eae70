# Sourced by test.sh: builds the fuzz targets with clang (the interpreters' and parsers' sources
# only) and runs each for a short, bounded time from the seeds in fuzz/corpus/. A target that
# does not build, or that finds a crash, a leak or an input slower than its time-out, adds its
# name to VQPO_CHECKS_FAILED, which fails the test run after ctest. Never exits.
# One target for its time; its exit status goes to <build>/fuzz_<target>.status.
vqpo_fuzz_one() {
  local dir=$1 seconds=$2 target=$3
  local dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  # What a system library keeps for the program's life is not a leak of ours.
  local lsan=""
  [ -f "fuzz/$target.supp" ] && lsan="suppressions=$PWD/fuzz/$target.supp"
  mkdir -p "fuzz/corpus-run/$target"
  # A runtime and a temporary folder of the target's own (what Qt makes there goes with them),
  # not the machine's /tmp.
  local own="$dir/run-$target"
  rm -rf "$own"
  mkdir -p -m 700 "$own/run" "$own/tmp"
  XDG_RUNTIME_DIR="$own/run" TMPDIR="$own/tmp" LSAN_OPTIONS="$lsan" \
    "$dir/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    "${dict[@]}" -artifact_prefix="$dir/crash-$target-" \
    "fuzz/corpus-run/$target" "fuzz/corpus/$target" >"$dir/fuzz_$target.log" 2>&1
  echo $? >"$dir/fuzz_$target.status"
  rm -rf "$own"
}

vqpo_fuzz() {
  local dir=${VQPO_FUZZ_BUILD_DIR:-build-fuzz}
  local seconds=${VQPO_FUZZ_SECONDS:-15}
  local target
  vqpo_phase_begin "fuzz build" "compiling the fuzz targets of the parsers with clang in $dir/"
  if ! command -v clang++-14 >/dev/null; then
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} fuzz-build"
    vqpo_phase_end "FAILED: clang++-14 is missing"
    return 0
  fi
  mkdir -p "$dir"
  if ! { cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$dir/configure.log" 2>&1 &&
         cmake --build "$dir" --parallel "$(nproc)" 2>&1 | vqpo_progress "$dir/build.log"; }; then
    tail -n 40 "$dir/configure.log"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} fuzz-build"
    vqpo_phase_end "FAILED: the fuzz targets do not build (all of it in $dir/build.log)"
    return 0
  fi
  vqpo_phase_end "ok"
  # The targets run side by side, as many at once as there are cores; each for its time.
  local targets=(decoding goods address waybill_decode waybill_render command_message consignee service_pages column_map capture_replies)
  local max failed=0
  max=$(nproc)
  vqpo_phase_begin fuzz "running ${#targets[@]} fuzz targets for ${seconds} s each, ${max} at once"
  # Only this function's own jobs are counted and waited for (test.sh has services running).
  # While they run, the count of targets done shows every VQPO_PROGRESS_SECONDS.
  local pids=() running pid next=0 t0 now last
  printf -v t0 '%(%s)T' -1
  last=$t0
  while :; do
    running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    if [ "$running" -lt "$max" ] && [ "$next" -lt "${#targets[@]}" ]; then
      vqpo_fuzz_one "$dir" "$seconds" "${targets[$next]}" &
      pids+=($!)
      next=$((next + 1))
      continue
    fi
    [ "$running" -eq 0 ] && [ "$next" -ge "${#targets[@]}" ] && break
    sleep 1
    printf -v now '%(%s)T' -1
    if [ $((now - last)) -ge "$VQPO_PROGRESS_SECONDS" ]; then
      echo "   fuzz: $((next - running))/${#targets[@]} targets done ($(vqpo_duration $((now - t0))))"
      last=$now
    fi
  done
  wait "${pids[@]}" 2>/dev/null || true
  for target in "${targets[@]}"; do
    if [ "$(cat "$dir/fuzz_$target.status" 2>/dev/null)" != 0 ]; then
      echo "fuzz: $target failed; the input is kept as $dir/crash-$target-*"
      tail -n 40 "$dir/fuzz_$target.log"
      VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} fuzz_$target"
      failed=$((failed + 1))
    else
      grep -E '^Done' "$dir/fuzz_$target.log" | sed "s/^/   fuzz: $target: /" || true
    fi
  done
  if [ "$failed" = 0 ]; then
    vqpo_phase_end "${#targets[@]} targets, no fault found"
  else
    vqpo_phase_end "FAILED: $failed of ${#targets[@]} targets found a fault"
  fi
  return 0
}
vqpo_fuzz
