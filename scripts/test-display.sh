#!/usr/bin/env bash
# Runs one test program (the arguments) with a runtime folder and an X display of its own:
# Xvfb picks a free display number itself and says it once it takes connections. Test programs
# run side by side then never share the keyboard focus, the pointer, the clipboard or the
# command sockets of the programs they start. Without Xvfb the program runs on what the
# environment gives ($DISPLAY, or the platform QT_QPA_PLATFORM names).
set -u
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vqpo-run.XXXXXX") || exit 1
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
xvfb=
child=
stop() {
  [ -n "$child" ] && kill -KILL "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$runtime"
}
trap stop EXIT
# A test ended from outside (CTest's time-out, an interrupt) takes its program along.
trap 'exit 130' INT TERM

if command -v Xvfb >/dev/null; then
  # -terminate: the server also ends when its last client goes.
  exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp -terminate 2>/dev/null)
  xvfb=$!
  if ! read -r -t 120 -u "$xfd" n || [ -z "$n" ]; then
    echo "test-display: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$n"
  export QT_QPA_PLATFORM=xcb
fi
"$@" &
child=$!
wait "$child"
status=$?
child=
exit $status
