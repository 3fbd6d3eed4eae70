#!/usr/bin/env bash
# Sets up (packages, build), starts what the tests need and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/phase.sh
# Each phase's summary line, shown again together at the end.
VQPO_PHASE_FILE=$(mktemp "${TMPDIR:-/tmp}/vqpo-phases.XXXXXX")
export VQPO_PHASE_FILE
# Services started by scripts/test.d/ add their stop function to VQPO_STOP_HOOKS. Set before
# anything else runs: a run that fails in its packages or its build leaves nothing either.
cleanup() {
  local hook
  for hook in ${VQPO_STOP_HOOKS:-}; do "$hook" || true; done
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -f "$VQPO_PHASE_FILE"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bash scripts/setup.sh
BUILD_DIR=${VQPO_BUILD_DIR:-build}
# The fuzz and sanitizer builds below share the compiler cache as setup.sh does.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true

# A display for the widget tests. Xvfb picks a free display number itself (one no other X server
# of the machine serves, also one this run cannot see the lock file of) and says it once it
# takes connections.
if command -v Xvfb >/dev/null; then
  exec {xvfb_fd}< <(exec Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null)
  XVFB_PID=$!
  if read -r -t 120 -u "$xvfb_fd" n && [ -n "$n" ]; then
    export DISPLAY=":$n"
    export QT_QPA_PLATFORM=xcb
  else
    echo "Xvfb did not start: the window tests run without a screen"
    export QT_QPA_PLATFORM=offscreen
  fi
else
  export QT_QPA_PLATFORM=offscreen
fi
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
# The web engine as the program starts it (capture/WebEngineStart): its views drawn in software,
# and without a sandbox no zygote.
export QT_QUICK_BACKEND=software QT_XCB_GL_INTEGRATION=none
[ -n "${QTWEBENGINE_DISABLE_SANDBOX:-}" ] && QTWEBENGINE_CHROMIUM_FLAGS="$QTWEBENGINE_CHROMIUM_FLAGS --no-zygote"
export LC_ALL=C.UTF-8

# Services and extra checks that later modules add live in scripts/test.d/, run in order.
if [ -d scripts/test.d ]; then
  for s in scripts/test.d/*.sh; do
    [ -e "$s" ] && source "$s"
  done
fi

status=0
vqpo_phase_begin tests "running the test programs in $BUILD_DIR/, $(nproc) at once"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)") 2>&1 | vqpo_progress "$BUILD_DIR/tests.log" || status=$?
# A program whose cases skipped passes in CTest's count: the skipped cases are counted apart,
# with their reasons.
skipped=$(vqpo_skipped "$BUILD_DIR")
if [ "$status" -eq 0 ]; then
  vqpo_phase_end "$(grep -a -E 'tests passed' "$BUILD_DIR/tests.log")${skipped:+; $skipped}"
else
  vqpo_phase_end "FAILED: $(grep -a -E 'tests passed' "$BUILD_DIR/tests.log")${skipped:+; $skipped} (all of it in $BUILD_DIR/tests.log)"
fi
echo "Summary:"
cat "$VQPO_PHASE_FILE"
# Checks run by scripts/test.d/ report their failures here.
if [ -n "${VQPO_CHECKS_FAILED:-}" ]; then
  echo "Failed checks:${VQPO_CHECKS_FAILED}"
  if [ "$status" -eq 0 ]; then status=1; fi
fi
exit $status
