# Sourced by test.sh: builds the tests of the program's logic (the ones that need no window)
# with AddressSanitizer and UndefinedBehaviorSanitizer (tests/sanitize, a project of its own,
# in build-asan/) and runs them. A memory error, a leak or undefined behaviour fails the run
# (VQPO_CHECKS_FAILED); leaks that belong to system libraries are suppressed by
# scripts/sanitizers.supp. VQPO_SANITIZERS=0 skips it. Never exits.
vqpo_sanitizers() {
  [ "${VQPO_SANITIZERS:-1}" = 0 ] && return 0
  local dir=${VQPO_ASAN_BUILD_DIR:-build-asan}
  echo "sanitizers: building the logic tests in $dir"
  if ! { cmake -S tests/sanitize -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
         cmake --build "$dir" --parallel "$(nproc)" >"$dir/build.log" 2>&1; }; then
    tail -n 40 "$dir/build.log"
    echo "sanitizers: the tests do not build"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-build"
    return 0
  fi
  if ! ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0" \
       LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers.supp:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       QT_QPA_PLATFORM=offscreen \
       ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" >"$dir/tests.log" 2>&1; then
    grep -E "ERROR: |runtime error|Failed|FAIL!" "$dir/tests.log" | head -n 40
    echo "sanitizers: a test failed under the sanitizers (all of it in $dir/tests.log)"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers"
  else
    echo "sanitizers: $(grep -E 'tests passed' "$dir/tests.log")"
  fi
  return 0
}
vqpo_sanitizers
