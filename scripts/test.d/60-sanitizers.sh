# Sourced by test.sh: builds tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them. A memory error, a leak or undefined behaviour fails the run (VQPO_CHECKS_FAILED).
#  - The tests of the program's logic (the ones that need no window): tests/sanitize, a project
#    of its own, in build-asan/; leaks that belong to system libraries are suppressed by
#    scripts/sanitizers.supp.
#  - The tests of the main window, the print run, the capture and the import: the project itself
#    with VQPO_SANITIZE, in build-asan-window/ (only these test programs are built), on the
#    displays and the CUPS scheduler of the normal run; what the web engine and the system's
#    libraries report is suppressed by tests/sanitize/suppressions-window-*.txt, nothing of ours.
# VQPO_SANITIZERS=0 skips both. Never exits.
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

# The window's test programs run sanitized: the main window (its close included), a print run,
# the capture and the import. On a machine of two cores or fewer the whole set would take about
# 20 more minutes; there the run keeps one program for each (the window's close, a print run, a
# capture, an import). VQPO_ASAN_WINDOW_TESTS set beforehand chooses the programs.
VQPO_ASAN_WINDOW_ALL="
  tst_form_main tst_form_main_orders tst_main_sellers tst_main_listtools tst_main_print tst_main_edit
  tst_main_menus tst_main_service_tab tst_main_services tst_main_capture tst_main_browser
  tst_main_favourites tst_main_hosts tst_main_road tst_main_printset tst_main_screens
  tst_cups tst_print_sign tst_print_surface tst_pdf_page tst_printer_settings tst_print_run
  tst_capture_logic tst_decoding_builder tst_web_language
  tst_manual_entry tst_columnmap tst_orderimporter tst_excelimport tst_calcworkbook tst_office_module"
VQPO_ASAN_WINDOW_FEW="tst_form_main tst_print_run tst_main_capture tst_orderimporter tst_excelimport"
if [ -z "${VQPO_ASAN_WINDOW_TESTS:-}" ]; then
  if [ "$(nproc)" -le 2 ]; then VQPO_ASAN_WINDOW_TESTS=$VQPO_ASAN_WINDOW_FEW; else VQPO_ASAN_WINDOW_TESTS=$VQPO_ASAN_WINDOW_ALL; fi
fi

vqpo_sanitizers_window() {
  [ "${VQPO_SANITIZERS:-1}" = 0 ] && return 0
  local dir=${VQPO_ASAN_WINDOW_BUILD_DIR:-build-asan-window}
  local supp=$PWD/tests/sanitize/suppressions-window
  local tests pattern reports
  # shellcheck disable=SC2086
  tests=$(echo $VQPO_ASAN_WINDOW_TESTS)
  pattern="^(${tests// /|})\$"
  echo "sanitizers: building the window's tests in $dir"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQPO_SANITIZE=ON >"$dir/configure.log" 2>&1 &&
         cmake --build "$dir" --parallel "$(nproc)" --target $tests >"$dir/build.log" 2>&1; }; then
    tail -n 40 "$dir/configure.log" "$dir/build.log"
    echo "sanitizers: the window's tests do not build"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-window-build"
    return 0
  fi
  # Every AddressSanitizer and leak report goes to a file of its own (reports/asan.<pid>), also
  # those of the programs the tests start (the main program a test starts and kills): any file
  # there fails the run. Undefined behaviour ends the test program with its report in the
  # test's output.
  dir=$(cd "$dir" && pwd)
  rm -rf "$dir/reports"
  mkdir -p "$dir/reports"
  # The software GL driver the widgets and the web engine load is unloaded at exit, and what it
  # still held then shows as a leak of an unknown library: loaded first, it stays to the end.
  local gl_driver preload=
  gl_driver=$(find /usr/lib/*/dri -name swrast_dri.so 2>/dev/null | head -n 1)
  [ -n "$gl_driver" ] && preload="$gl_driver"
  # new_delete_type_mismatch=0: the web engine frees its page adapters with another size than
  # they were made with, at the end of every web view, and that check has no suppression by
  # library (tests/sanitize/suppressions-window-asan.txt).
  if ! LD_PRELOAD="$preload" ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:detect_stack_use_after_return=0:halt_on_error=1:new_delete_type_mismatch=0:suppressions=$supp-asan.txt:log_path=$dir/reports/asan" \
       LSAN_OPTIONS="suppressions=$supp-lsan.txt:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       ctest --test-dir "$dir" -R "$pattern" --output-on-failure --parallel "$(nproc)" >"$dir/tests.log" 2>&1; then
    grep -a -E "Failed|FAIL!|tests passed" "$dir/tests.log" | head -n 40
    echo "sanitizers: a window test failed under the sanitizers (all of it in $dir/tests.log)"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-window"
  else
    echo "sanitizers (window): $(grep -a -E 'tests passed' "$dir/tests.log")"
  fi
  reports=$(find "$dir/reports" -type f | sort)
  if [ -n "$reports" ]; then
    # shellcheck disable=SC2086
    head -n 60 $reports
    echo "sanitizers: reports from the window's tests in $dir/reports"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-window-reports"
  fi
  return 0
}

vqpo_sanitizers
vqpo_sanitizers_window
