#!/usr/bin/env bash
# Runs one test program (the arguments) with a runtime folder and an X display of its own:
# Xvfb picks a free display number itself and says it once it takes connections. Test programs
# run side by side then never share the keyboard focus, the pointer, the clipboard or the
# command sockets of the programs they start. Without Xvfb the program runs on what the
# environment gives ($DISPLAY, or the platform QT_QPA_PLATFORM names).
#
# A test that asks for them gets a screen of another size (VQPO_TEST_SCREEN, e.g. 1280x1024) and
# a window manager that draws frames and places windows (VQPO_TEST_WM=openbox).
set -u
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vqpo-run.XXXXXX") || exit 1
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
xvfb=
wm=
child=
stop() {
  [ -n "$child" ] && kill -KILL "$child" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$runtime"
}
trap stop EXIT
# A test ended from outside (CTest's time-out, an interrupt) takes its program along.
trap 'exit 130' INT TERM

if command -v Xvfb >/dev/null; then
  # -terminate: the server also ends when its last client goes.
  screen=${VQPO_TEST_SCREEN:-1600x1000}
  exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp -terminate 2>/dev/null)
  xvfb=$!
  if ! read -r -t 120 -u "$xfd" n || [ -z "$n" ]; then
    echo "test-display: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$n"
  export QT_QPA_PLATFORM=xcb
fi
if [ "${VQPO_TEST_WM:-}" = openbox ]; then
  if ! command -v openbox >/dev/null; then
    echo "test-display: openbox is needed (scripts/packages.txt)" >&2
    exit 1
  fi
  # The packaged configuration, not a user's own; it tells once it manages the screen (a probe of
  # ours could be the display's last client and end it).
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "touch $runtime/wm-ready" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 1200); do
    [ -e "$runtime/wm-ready" ] && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -e "$runtime/wm-ready" ]; then
    echo "test-display: openbox did not start" >&2
    exit 1
  fi
fi
"$@" &
child=$!
wait "$child"
status=$?
child=
exit $status
