# Sourced by test.sh: starts a private CUPS scheduler for the print tests, never the machine's
# own. Everything it uses lives in a folder of its own under the build tree (configuration,
# spool, logs, the PDF output) and it listens only on a domain socket there; the tests reach it
# through CUPS_SERVER. Three raw queues:
#   VqpoPdf   writes every job as <job id>.pdf (and its title as <job id>.title) into
#             $VQPO_CUPS_OUT, which the tests read back;
#   VqpoPdf2  the same, a second printer (waybills and delivery notes on printers of their own);
#   VqpoHold  discards its output (file:/dev/null); the tests stop it (cupsdisable) or hold
#             its jobs (lp -H hold) to keep jobs waiting, and cancel them.
# Each test program makes queues of its own like these (tests/printing/TestQueues.h), so that
# programs run side by side never meet on one; these three serve the benchmarks and runs by hand.
# The scheduler is stopped when test.sh ends (and by a watchdog if test.sh is killed). A
# scheduler that cannot start adds "cups" to VQPO_CHECKS_FAILED; the print tests then skip.
# Never exits.
source "$(dirname "${BASH_SOURCE[0]}")/../phase.sh"

vqpo_cups_start() {
  local build dir sock bin pid n
  if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "cups: cupsd or lpadmin is missing"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} cups"
    return 0
  fi
  build=$(cd "$BUILD_DIR" && pwd)
  dir=$(mktemp -d "$build/cups.XXXXXX")
  chmod 755 "$dir"
  mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/out" "$dir/bin/backend" "$dir/ppd"
  # The domain socket's path must stay short (sun_path holds 108 bytes).
  sock="$dir/cups.sock"
  if [ ${#sock} -gt 100 ]; then
    VQPO_CUPS_SOCKDIR=$(mktemp -d /tmp/vqpo-cups.XXXXXX)
    sock="$VQPO_CUPS_SOCKDIR/cups.sock"
  fi

  # The machine's filters and helpers, with a backend folder of our own.
  bin="$dir/bin"
  for n in filter cgi-bin daemon monitor notifier driver; do
    [ -e "/usr/lib/cups/$n" ] && ln -s "/usr/lib/cups/$n" "$bin/$n"
  done
  cat >"$bin/backend/vqpotest" <<'EOF'
#!/bin/sh
# vqpotest:/folder  writes each job to /folder/<job id>.pdf and its title to <job id>.title.
[ $# -eq 0 ] && exit 0
umask 022
dir=${DEVICE_URI#vqpotest:}
[ -d "$dir" ] || exit 1
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$dir/.$1.part" || exit 1
printf '%s\n' "$3" >"$dir/$1.title"
mv "$dir/.$1.part" "$dir/$1.pdf"
exit 0
EOF
  # Mode 0700: the scheduler runs it as itself, so it may write the output folder.
  chmod 700 "$bin/backend/vqpotest"

  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
ServerBin $bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
SystemGroup root
EOF
  cat >"$dir/cupsd.conf" <<EOF
LogLevel warn
Listen $sock
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
DefaultShared No
WebInterface No
PreserveJobHistory Yes
PreserveJobFiles No
# Queues and jobs go to disk at once: a scheduler a test kills comes back with them.
DirtyCleanInterval 0
MaxJobs 0
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  touch "$dir/printers.conf" "$dir/classes.conf"

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  VQPO_CUPSD_PID=$!
  export CUPS_SERVER="$sock"
  # Client settings (and root's default destination) are read from and written there.
  export CUPS_SERVERROOT="$dir"
  unset LPDEST PRINTER
  for n in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    if ! kill -0 "$VQPO_CUPSD_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    echo "cups: the private scheduler did not start:"
    cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -n 20
    vqpo_cups_stop
    unset CUPS_SERVER CUPS_SERVERROOT
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} cups"
    return 0
  fi
  # Ends the scheduler should test.sh die without running its clean-up.
  (
    parent=$$
    while kill -0 "$parent" 2>/dev/null && kill -0 "$VQPO_CUPSD_PID" 2>/dev/null; do sleep 2; done
    kill "$VQPO_CUPSD_PID" 2>/dev/null
  ) >/dev/null 2>&1 &
  VQPO_CUPS_WATCH_PID=$!

  if ! { lpadmin -p VqpoPdf -E -v "vqpotest:$dir/out" -D "Velto test PDF" 2>"$dir/log/lpadmin.out" &&
         lpadmin -p VqpoPdf2 -E -v "vqpotest:$dir/out" -D "Velto test PDF 2" 2>>"$dir/log/lpadmin.out" &&
         lpadmin -p VqpoHold -E -v file:/dev/null -D "Velto test held" 2>>"$dir/log/lpadmin.out"; }; then
    echo "cups: the test queues could not be made:"
    cat "$dir/log/lpadmin.out"
    VQPO_CHECKS_FAILED="${VQPO_CHECKS_FAILED:-} cups"
  fi
  export VQPO_CUPS_DIR="$dir"
  export VQPO_CUPS_OUT="$dir/out"
  VQPO_STOP_HOOKS="${VQPO_STOP_HOOKS:-} vqpo_cups_stop"
  vqpo_phase_note "cups: a private CUPS scheduler for the print tests on $sock"
}

vqpo_cups_stop() {
  if [ -n "${VQPO_CUPSD_PID:-}" ]; then
    kill "$VQPO_CUPSD_PID" 2>/dev/null || true
    wait "$VQPO_CUPSD_PID" 2>/dev/null || true
    VQPO_CUPSD_PID=
  fi
  if [ -n "${VQPO_CUPS_WATCH_PID:-}" ]; then
    kill "$VQPO_CUPS_WATCH_PID" 2>/dev/null || true
    VQPO_CUPS_WATCH_PID=
  fi
  if [ -n "${VQPO_CUPS_SOCKDIR:-}" ]; then
    rm -rf "$VQPO_CUPS_SOCKDIR"
    VQPO_CUPS_SOCKDIR=
  fi
  # The run's folder goes too, unless VQPO_KEEP_CUPS=1 asks to keep it for a look.
  if [ -n "${VQPO_CUPS_DIR:-}" ] && [ "${VQPO_KEEP_CUPS:-0}" = 0 ]; then
    rm -rf "$VQPO_CUPS_DIR"
  fi
  return 0
}

vqpo_cups_start
