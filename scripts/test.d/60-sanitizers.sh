# Sourced by test.sh: builds tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them. A memory error, a leak or undefined behaviour fails the run (VQPO_CHECKS_FAILED).
# One build tree, build-asan/: the project configured with VQPO_SANITIZE (no optimising, each
# library compiled as one file), in which only the test programs below are built, so that the
# libraries they share are compiled once:
#  - the tests of the program's logic (the ones that need no window); leaks that belong to system
#    libraries are suppressed by scripts/sanitizers.supp;
#  - the tests of the main window, the print run, the capture and the import, on displays of
#    their own and the CUPS scheduler of the normal run; what the web engine and the system's
#    libraries report is suppressed by tests/sanitize/suppressions-window-*.txt, nothing of ours.
# VQPO_SANITIZERS=0 skips both. Never exits.

VQPO_ASAN_LOGIC_TESTS="
  tst_vb tst_files tst_errlog tst_md5 tst_timing tst_shared tst_whole_file tst_database tst_settings
  tst_charclass tst_goodsscript tst_decodingscript tst_areatable tst_scrambler tst_template_model
  tst_commandserver tst_commandentry"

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
  tst_manual_entry tst_columnmap tst_orderimporter tst_excelimport tst_import_window tst_calcworkbook tst_office_module"
VQPO_ASAN_WINDOW_FEW="tst_form_main tst_print_run tst_main_capture tst_orderimporter tst_excelimport"
if [ -z "${VQPO_ASAN_WINDOW_TESTS:-}" ]; then
  if [ "$(nproc)" -le 2 ]; then VQPO_ASAN_WINDOW_TESTS=$VQPO_ASAN_WINDOW_FEW; else VQPO_ASAN_WINDOW_TESTS=$VQPO_ASAN_WINDOW_ALL; fi
fi

# The sanitized tree, with the logic's and the window's test programs; 1 when it did not build.
vqpo_sanitizers_build() {
  local dir=$1 tests
  # shellcheck disable=SC2086
  tests=$(echo $VQPO_ASAN_LOGIC_TESTS $VQPO_ASAN_WINDOW_TESTS)
  vqpo_phase_begin "sanitizer build" "compiling $(echo "$tests" | wc -w) test programs with AddressSanitizer and UndefinedBehaviorSanitizer in $dir/"
  # A tree made for another source folder (the logic tests once had a project of their own).
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQPO_SANITIZE=ON >"$dir/configure.log" 2>&1 &&
         cmake --build "$dir" --parallel "$(nproc)" --target $tests 2>&1 | vqpo_progress "$dir/build.log"; }; then
    tail -n 40 "$dir/configure.log"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-build"
    vqpo_phase_end "FAILED: the tests do not build (all of it in $dir/build.log)"
    return 1
  fi
  vqpo_phase_end "ok"
}

vqpo_sanitizers_logic() {
  local dir=$1 pattern skipped
  # shellcheck disable=SC2086
  pattern=$(echo $VQPO_ASAN_LOGIC_TESTS)
  pattern="^(${pattern// /|})\$"
  vqpo_phase_begin "sanitizer tests (logic)" "running the sanitized tests of the program's logic"
  if ! ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0" \
       LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers.supp:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       QT_QPA_PLATFORM=offscreen \
       ctest --test-dir "$dir" -R "$pattern" --output-on-failure --parallel "$(nproc)" 2>&1 | vqpo_progress "$dir/tests-logic.log"; then
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers"
    vqpo_phase_end "FAILED: a test failed under the sanitizers (all of it in $dir/tests-logic.log)"
  else
    skipped=$(vqpo_skipped "$dir")
    vqpo_phase_end "$(grep -a -E 'tests passed' "$dir/tests-logic.log")${skipped:+; $skipped}"
  fi
}

vqpo_sanitized_window_ctest() {
  local dir=$1 preload=$2 supp=$3 log=$4
  shift 4
  LD_PRELOAD="$preload" ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:detect_stack_use_after_return=0:halt_on_error=1:new_delete_type_mismatch=0:suppressions=$supp-asan.txt:log_path=$dir/reports/asan" \
    LSAN_OPTIONS="suppressions=$supp-lsan.txt:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$dir" "$@" --output-on-failure --parallel "$(nproc)" 2>&1 | vqpo_progress "$log"
}

# True when every report in reports/ is the leak checker's own crash (no finding in any of
# them) and, when CTest failed (status $2), every program it counted as failed passed all of
# its cases.
vqpo_only_tracer_crashes() {
  local dir=$1 status=$2 f name out
  for f in "$dir"/reports/*; do
    grep -q 'LeakSanitizer has encountered a fatal error' "$f" || return 1
    grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer: detected)|SUMMARY:' "$f" && return 1
  done
  [ "$status" -eq 0 ] && return 0
  [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ] || return 1
  while IFS=: read -r _ name; do
    out=$(awk -v n="$name" '$0 ~ "Test: "n"$" {on=1} on {print} on && $0 ~ "^\""n"\" end time" {exit}' \
          "$dir/Testing/Temporary/LastTest.log")
    grep -q -E '^Totals: [0-9]+ passed, 0 failed' <<<"$out" || return 1
    grep -q -E '^FAIL!' <<<"$out" && return 1
  done <"$dir/Testing/Temporary/LastTestsFailed.log"
  return 0
}

vqpo_sanitizers_window() {
  local dir=$1 supp=$PWD/tests/sanitize/suppressions-window
  local pattern reports skipped
  # shellcheck disable=SC2086
  pattern=$(echo $VQPO_ASAN_WINDOW_TESTS)
  pattern="^(${pattern// /|})\$"
  vqpo_phase_begin "sanitizer tests (window)" "running the sanitized tests of the main window, the print run, the capture and the import"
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
  local status=0 again=
  vqpo_sanitized_window_ctest "$dir" "$preload" "$supp" "$dir/tests-window.log" -R "$pattern" || status=$?
  # The leak checker's own tracer can crash while it stops a program's threads at its end (on a
  # loaded machine): "Tracer caught signal 11 … LeakSanitizer has encountered a fatal error". That
  # is no finding about the program. When every report is such a crash and every failed program
  # passed all its cases, those programs run once more and their second run counts.
  skipped=$(vqpo_skipped "$dir")
  if [ -n "$(find "$dir/reports" -type f)" ] && vqpo_only_tracer_crashes "$dir" "$status"; then
    mkdir -p "$dir/reports-tracer"
    mv "$dir/reports/"* "$dir/reports-tracer/"
    if [ "$status" -ne 0 ]; then
      again=$(cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
      echo "sanitizer tests (window): the leak checker itself crashed at the end of ${again% }: run again"
      status=0
      vqpo_sanitized_window_ctest "$dir" "$preload" "$supp" "$dir/tests-window-again.log" --rerun-failed || status=$?
    fi
  fi
  if [ "$status" -ne 0 ]; then
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-window"
    reports="FAILED: a window test failed under the sanitizers (all of it in $dir/tests-window.log)"
  else
    reports="$(grep -a -E 'tests passed' "$dir/tests-window.log" | head -n 1)"
    if [ -n "$again" ]; then
      reports="$reports; the leak checker's own crash at the end of ${again% } (reports-tracer/), passed when run again"
    fi
  fi
  reports="$reports${skipped:+; $skipped}"
  if [ -n "$(find "$dir/reports" -type f)" ]; then
    # shellcheck disable=SC2046
    head -n 60 $(find "$dir/reports" -type f | sort)
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} sanitizers-window-reports"
    reports="$reports; FAILED: sanitizer reports in $dir/reports"
  fi
  vqpo_phase_end "$reports"
}

vqpo_sanitizers() {
  local dir=${VQPO_ASAN_BUILD_DIR:-build-asan}
  if [ "${VQPO_SANITIZERS:-1}" = 0 ]; then
    vqpo_phase_note "sanitizers: skipped (VQPO_SANITIZERS=0)"
    return 0
  fi
  vqpo_sanitizers_build "$dir" || return 0
  vqpo_sanitizers_logic "$dir"
  vqpo_sanitizers_window "$dir"
  return 0
}

vqpo_sanitizers
