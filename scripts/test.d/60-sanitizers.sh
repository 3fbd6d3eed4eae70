# Sourced by test.sh: builds the tests of the program's logic (the ones that need no window)
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs them. A memory
# error, a leak or undefined behaviour fails the run (VQPO_CHECKS_FAILED); leaks that belong
# to system libraries are suppressed by scripts/sanitizers.supp. VQPO_SANITIZERS=0 skips it.
vqpo_sanitizers() {
  [ "${VQPO_SANITIZERS:-1}" = 0 ] && return 0
  local dir=${VQPO_ASAN_BUILD_DIR:-build-asan}
  local tests=(tst_vb tst_files tst_errlog tst_md5 tst_timing tst_shared tst_database tst_settings
               tst_charclass tst_goodsscript tst_decodingscript tst_areatable
               tst_scrambler tst_template_model tst_template_files
               tst_rmbdaxie tst_notemodel tst_notelayout
               tst_order_record tst_listlogic tst_commandserver tst_commandentry)
  local flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  fi
  echo "sanitizers: building ${#tests[@]} tests in $dir"
  if ! cmake --build "$dir" --parallel "$(nproc)" --target "${tests[@]}" >"$dir.log" 2>&1; then
    tail -n 40 "$dir.log"
    echo "sanitizers: the tests do not build"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-build"
    return 0
  fi
  local supp=$PWD/scripts/sanitizers.supp
  local pattern
  pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0" \
       LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       QT_QPA_PLATFORM=offscreen \
       ctest --test-dir "$dir" -R "$pattern" --output-on-failure --parallel "$(nproc)"; then
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers"
  fi
  return 0
}
vqpo_sanitizers
