#!/usr/bin/env bash
# The test runner's own checks: test-display-checks.sh <scripts/test-display.sh> <desktop_open>.
# Under the runner a test program that hands an address to the desktop, or starts a browser
# itself, fails and the call is named; what one leaves in its own folders, or leaves running, is
# named and goes (the program is ended). A program's own failure stays its status, and a runner
# ended with TERM leaves neither its folder nor its program behind.
set -u
runner=$1
open=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/test-display-checks.XXXXXX") || exit 1
bg=
end() {
  [ -n "$bg" ] && kill -KILL "$bg" 2>/dev/null
  rm -rf "$work"
}
trap end EXIT
trap 'exit 130' INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect NAME STATUS TEXT -- COMMAND...: the runner's status and a text its messages hold.
expect() {
  local name=$1 want=$2 text=$3 status
  shift 4
  "$runner" "$@" >"$work/out" 2>&1
  status=$?
  if [ "$status" -ne "$want" ]; then
    fail "$name: status $status, not $want"
    sed 's/^/  /' "$work/out"
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; then
    fail "$name: no \"$text\" in"
    sed 's/^/  /' "$work/out"
  else
    echo "PASS: $name"
  fi
}

expect "the desktop's browser through Qt" 1 "xdg-open http://127.0.0.1:9/page?a=1" -- \
  "$open" "http://127.0.0.1:9/page?a=1"
# Started from a program that ends at once (a desktop program is started detached): the call
# is still written down.
expect "a browser started by name" 1 "sensible-browser http://127.0.0.1:9/" -- \
  sh -c 'setsid sensible-browser http://127.0.0.1:9/ & exit 0'
expect "gio" 1 "gio open /tmp/x.vqk" -- sh -c 'gio open /tmp/x.vqk'
expect "a leftover in the temporary folder is named" 0 "tst_x-AbC123" -- \
  sh -c 'mkdir "${TMPDIR:-/tmp}/tst_x-AbC123"'
expect "a leftover in the data folder is named" 0 "home/.local/share/tst_x" -- \
  sh -c 'mkdir -p "$XDG_DATA_HOME/tst_x/QtWebEngine"'
# The test's home is not the user's; what libraries keep in it goes unnamed.
expect "a home of its own" 0 "" -- \
  sh -c '[ "$HOME" != "'"$HOME"'" ] && [ "${XDG_CACHE_HOME#"$HOME"}" != "$XDG_CACHE_HOME" ] && mkdir "$HOME/.pki" "$XDG_CACHE_HOME/mesa"'
expect "a program left running is named" 0 "sleep 600" -- sh -c 'setsid sleep 600 & echo $! >"'"$work"'/left"'
# A process that runs (an ended one waiting to be reaped counts as ended). A process that was
# sent KILL a moment ago may still be on its way out: it counts as running only while it has not
# ended within the tests' ceiling (60 s).
runs() {
  local _
  for _ in $(seq 600); do
    [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ] || return 1
    sleep 0.1
  done
  return 0
}
left=$(cat "$work/left" 2>/dev/null)
if [ -z "$left" ]; then
  fail "a program left running: it did not start"
elif runs "$left"; then
  fail "the program left running still runs"
  kill -KILL "$left"
fi
expect "a failing test keeps its status" 3 "" -- sh -c 'exit 3'
expect "a clean test" 0 "" -- true

# Ended with TERM (as by CTest's time-out): the program and what it made in its folders go.
"$runner" sh -c 'mkdir "$TMPDIR/made"; echo "$TMPDIR $$" >"'"$work"'/started"; exec sleep 600' &
bg=$!
for _ in $(seq 600); do
  if [ -s "$work/started" ] || ! kill -0 "$bg" 2>/dev/null; then break; fi
  sleep 0.1
done
tmp= pid=
[ -s "$work/started" ] && read -r tmp pid <"$work/started"
kill -TERM "$bg" 2>/dev/null
wait "$bg"
bg=
if [ -z "$tmp" ]; then
  fail "ended with TERM: the program did not start"
elif [ -e "$tmp" ] || [ -e "$(dirname "$tmp")" ]; then
  fail "ended with TERM: $(dirname "$tmp") is still there"
elif runs "$pid"; then
  fail "ended with TERM: the program $pid still runs"
else
  echo "PASS: ended with TERM"
fi

# Ended with SIGKILL (CTest's time-out kills the runner so): the next runner clears the folder it
# left and ends the program that still ran on it, and the runner's X server (which never had a
# client, so its -terminate never ends it).
rm -f "$work/started"
# The program names the runner's X server too: the Xvfb that the runner (its parent) started.
"$runner" sh -c 'x=
for s in /proc/[0-9]*/stat; do
  read -r p c st pp rest <"$s" 2>/dev/null || continue
  [ "$pp" = "$PPID" ] && [ "$c" = "(Xvfb)" ] && x=$p
done
echo "$TMPDIR $$ ${DISPLAY:-} $x" >"'"$work"'/started"; exec sleep 600' &
bg=$!
for _ in $(seq 600); do
  if [ -s "$work/started" ] || ! kill -0 "$bg" 2>/dev/null; then break; fi
  sleep 0.1
done
tmp= pid= display= xpid=
[ -s "$work/started" ] && read -r tmp pid display xpid <"$work/started"
kill -KILL "$bg" 2>/dev/null
wait "$bg"
bg=
"$runner" true
if [ -z "$tmp" ]; then
  fail "ended with SIGKILL: the program did not start"
elif [ -e "$(dirname "$tmp")" ]; then
  fail "ended with SIGKILL: $(dirname "$tmp") is still there after the next run"
elif runs "$pid"; then
  fail "ended with SIGKILL: the program $pid still runs after the next run"
  kill -KILL "$pid"
elif command -v Xvfb >/dev/null && [ -z "$xpid" ]; then
  fail "ended with SIGKILL: the runner's X server ($display) was not seen"
elif [ -n "$xpid" ] && runs "$xpid"; then
  fail "ended with SIGKILL: the runner's X server $xpid ($display) still runs after the next run"
  kill "$xpid"
else
  echo "PASS: ended with SIGKILL, cleared by the next run"
fi

# Past its own time-out (below CTest's) the runner ends the program itself, says so, and leaves
# nothing.
rm -f "$work/started"
VQPO_TEST_TIMEOUT=3 "$runner" sh -c 'mkdir "$TMPDIR/made"; echo "$TMPDIR $$" >"'"$work"'/started"; exec sleep 600' \
  >"$work/out" 2>&1
status=$?
tmp= pid=
[ -s "$work/started" ] && read -r tmp pid <"$work/started"
if [ "$status" -eq 0 ] || ! grep -qF "ran past 3 s" "$work/out"; then
  fail "past its time-out: status $status"
  sed 's/^/  /' "$work/out"
elif [ -z "$tmp" ] || [ -e "$(dirname "$tmp")" ] || runs "$pid"; then
  fail "past its time-out: the folder ${tmp:+$(dirname "$tmp") }or the program ${pid:-?} is still there"
else
  echo "PASS: past its time-out"
fi

# The window manager keeps its files in the test's home, not the user's.
if command -v openbox >/dev/null && command -v Xvfb >/dev/null; then
  mkdir -p "$work/home"
  HOME="$work/home" VQPO_TEST_WM=openbox "$runner" true >"$work/out" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "under the window manager: status $status"
    sed 's/^/  /' "$work/out"
  elif [ -n "$(find "$work/home" -mindepth 1)" ]; then
    fail "the window manager wrote into the user's home:"
    find "$work/home" -mindepth 1 | sed 's/^/  /'
  else
    echo "PASS: the window manager in the test's home"
  fi
fi

exit $((failures > 0))
