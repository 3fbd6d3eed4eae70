#!/usr/bin/env bash
# Runs one test program (the arguments) with a runtime folder and an X display of its own:
# Xvfb picks a free display number itself and says it once it takes connections. Test programs
# run side by side then never share the keyboard focus, the pointer, the clipboard or the
# command sockets of the programs they start. Without Xvfb the program runs on what the
# environment gives ($DISPLAY, or the platform QT_QPA_PLATFORM names).
#
# A test that asks for them gets a screen of another size (VQPO_TEST_SCREEN, e.g. 1280x1024) and
# a window manager that draws frames and places windows (VQPO_TEST_WM=openbox).
# The program also gets a home (HOME and the XDG data, configuration and cache folders) and a
# temporary folder (TMPDIR) of its own, all in one folder that goes when the program ends,
# however it ends (a TERM or a time-out included): nothing a test makes stays on the machine,
# nor does a test read or change the user's own files. The temporary folder is open to every
# user as /tmp is (tests run a child as another user). Stand-ins of the desktop's programs come
# first in PATH: a program that started one (xdg-open, a browser, gio, ...) fails, and the calls
# are named (each stand-in writes down how it was called); no test hands anything to the user's
# desktop. What a program left in its own folders, or left running, is named and goes with the
# folder (the programs are ended); libraries' own files (dconf, Qt's settings) are not named.
set -u
xvfb=
wm=
child=
# The processes that run with the temporary folder of a runner's folder in their environment,
# and, for the folder of a runner that is gone, its X server, which is marked with the folder (the
# runner's own window manager and X server left out).
on_folder() {
  local environ vars var pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$wm" ] || [ "$pid" = "$xvfb" ] && continue
    mapfile -d "" vars 2>/dev/null <"$environ" || continue
    for var in "${vars[@]}"; do
      if [ "$var" = "TMPDIR=$1/tmp" ] || { [ -z "$xvfb" ] && [ "$var" = "VQPO_RUNNER_FOLDER=$1" ]; }; then
        echo "$pid"
        break
      fi
    done
  done
}
# What runners ended by SIGKILL left (CTest kills a runner at its time-out; this one ends its test
# before, below): the folders whose runner is gone, and what still runs on them (its X server,
# which a display without a client never ends, included).
for old in "${TMPDIR:-/tmp}"/vqpo-run.*/runner; do
  [ -f "$old" ] || continue
  read -r pid <"$old" 2>/dev/null || continue
  if ! kill -0 "$pid" 2>/dev/null || [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" != "$(cat "$old.cmdline" 2>/dev/null)" ]; then
    for pid in $(on_folder "$(dirname "$old")"); do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$(dirname "$old")"
  fi
done
base=$(mktemp -d "${TMPDIR:-/tmp}/vqpo-run.XXXXXX") || exit 1
chmod 755 "$base"
# Who runs on the folder (its command line first: a folder is judged by its runner file).
tr '\0' ' ' <"/proc/$$/cmdline" >"$base/runner.cmdline"
echo $$ >"$base/runner.new" && mv "$base/runner.new" "$base/runner"
# The processes the test program started, however far down and however detached: those with
# the test's temporary folder in their environment (Xvfb is started before it is set).
started() {
  on_folder "$base"
}
stop() {
  [ -n "$child" ] && kill -KILL "$child" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  local pid
  for pid in $(started); do kill -KILL "$pid" 2>/dev/null; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$base"
}
trap stop EXIT
# A test ended from outside (CTest's time-out, an interrupt) takes its program along.
trap 'exit 130' INT TERM

if command -v Xvfb >/dev/null; then
  # -terminate: the server also ends when its last client goes. It is marked with the folder,
  # so that the next runner ends it should this one be killed.
  screen=${VQPO_TEST_SCREEN:-1600x1000}
  exec {xfd}< <(VQPO_RUNNER_FOLDER=$base exec Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp -terminate 2>/dev/null)
  xvfb=$!
  if ! read -r -t 120 -u "$xfd" n || [ -z "$n" ]; then
    echo "test-display: Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$n"
  export QT_QPA_PLATFORM=xcb
fi
# The home and folders first: the window manager keeps its own files there too.
mkdir -m 700 "$base/run" "$base/desktop"
mkdir -m 1777 "$base/tmp"
mkdir -m 755 "$base/home"
mkdir -p "$base/home/.config" "$base/home/.local/share" "$base/home/.cache"
export XDG_RUNTIME_DIR="$base/run" TMPDIR="$base/tmp" HOME="$base/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
if [ "${VQPO_TEST_WM:-}" = openbox ]; then
  if ! command -v openbox >/dev/null; then
    echo "test-display: openbox is needed (scripts/packages.txt)" >&2
    exit 1
  fi
  # The packaged configuration, not a user's own; it tells once it manages the screen (a probe of
  # ours could be the display's last client and end it).
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml --startup "touch $base/wm-ready" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 1200); do
    [ -e "$base/wm-ready" ] && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -e "$base/wm-ready" ]; then
    echo "test-display: openbox did not start" >&2
    exit 1
  fi
fi
# The programs that open an address or a file on a desktop: the ones Qt's desktop services and
# xdg-open look for, and the usual browsers. VQPO_DESKTOP_STANDINS names their folder for a test
# that means to run the real one on a desktop of its own (the launcher's registration).
calls="$base/desktop-calls"
for name in xdg-open gio gvfs-open kde-open kde-open5 kfmclient gnome-open exo-open \
            x-www-browser www-browser sensible-browser firefox firefox-esr chromium google-chrome mozilla opera; do
  printf '#!/bin/sh\nprintf "%%s\\n" "%s $*" >>"%s"\n' "$name" "$calls" >"$base/desktop/$name"
done
chmod 700 "$base"/desktop/*
export PATH="$base/desktop:$PATH" VQPO_DESKTOP_STANDINS="$base/desktop"
unset BROWSER DEFAULT_BROWSER
# The summary of test.sh is its own: what a test's own services say goes to the test's output.
unset VQPO_PHASE_FILE

# The runner ends a test itself before CTest's time-out would kill the runner (VQPO_TEST_TIMEOUT,
# set below CTest's), so that its folder and programs still go: TERM to the test program and what
# runs in its group, KILL 15 s later.
if [ -n "${VQPO_TEST_TIMEOUT:-}" ]; then
  timeout -k 15 "$VQPO_TEST_TIMEOUT" "$@" &
else
  "$@" &
fi
child=$!
wait "$child"
status=$?
child=
if [ -n "${VQPO_TEST_TIMEOUT:-}" ] && { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; }; then
  echo "test-display: the test ran past ${VQPO_TEST_TIMEOUT} s and was ended" >&2
fi
# What the program started ends with it or soon after; a stand-in started just before the
# program ended (started detached, as desktop programs are) may not have written its call yet.
for _ in $(seq 100); do [ -z "$(started)" ] && break; sleep 0.1; done
if [ -s "$calls" ]; then
  echo "test-display: the test started programs of the desktop (stand-ins took the calls):" >&2
  sed 's/^/  /' "$calls" >&2
  [ "$status" -eq 0 ] && status=1
fi
# Noted, not failed: the folder goes with the run in any case.
left=$(cd "$base" && find tmp run home/.local/share home/.config -mindepth 1 -maxdepth 1 |
         grep -v -x -e run/dconf -e home/.config/QtProject.conf | sort | head -n 20)
if [ -n "$left" ]; then
  echo "test-display: the test left these in its own folders (removed now):" >&2
  printf '%s\n' "$left" | sed 's/^/  /' >&2
fi
running=$(started)
if [ -n "$running" ]; then
  echo "test-display: the test left these programs running (ended now):" >&2
  for pid in $running; do
    printf '  %s: %s\n' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
  done
fi
exit $status
