#!/usr/bin/env bash
# Checks of the two commands' own scripts: script-checks.sh <project folder>.
# - Another package manager at work (its lock held) is waited for, and the wait says so and for
#   whom; the wait ends when the lock goes.
# - The packages' progress moves while dpkg unpacks.
# - A ./test.sh that fails before its tests (here: in its build) leaves nothing in the temporary
#   folder.
set -u
project=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/script-checks.XXXXXX") || exit 1
bg=()
end() {
  local pid
  for pid in "${bg[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap end EXIT
trap 'exit 130' INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Waits (up to the tests' ceiling of 60 s) until the command succeeds.
until_true() {
  local _
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# --- The wait for another package manager ------------------------------------------------------
# A lock as apt and dpkg take theirs (fcntl), held until the file "release" appears.
lock=$work/lock
cat >"$work/hold.pl" <<'EOF'
use Fcntl;
my ($file, $release, $held) = @ARGV;
sysopen(my $fh, $file, O_RDWR | O_CREAT) or die "open: $!";
my $lock = pack('s s x4 q q i x4', F_WRLCK, 0, 0, 0, 0);
fcntl($fh, F_SETLK, $lock) or die "lock: $!";
open(my $h, '>', $held) and close($h);
select(undef, undef, undef, 0.05) until -e $release;
EOF
perl "$work/hold.pl" "$lock" "$work/release" "$work/held" &
holder=$!
bg+=("$holder")
if ! until_true test -e "$work/held"; then
  fail "the lock holder did not take its lock"
else
  (
    # shellcheck source=../../scripts/phase.sh
    source "$project/scripts/phase.sh"
    VQPO_PHASE=packages VQPO_APT_LOCKS="/nonexistent/lock $lock" VQPO_PROGRESS_SECONDS=30
    vqpo_apt_wait
    echo "wait ended: $?"
  ) >"$work/wait.out" 2>&1 &
  waiter=$!
  bg+=("$waiter")
  said="waiting for another package manager to finish: perl (process $holder) holds $lock"
  if ! until_true grep -qF "$said" "$work/wait.out"; then
    fail "the wait does not say that it waits: $(cat "$work/wait.out")"
  elif ! kill -0 "$waiter" 2>/dev/null || grep -q 'wait ended' "$work/wait.out"; then
    fail "the wait ended while the lock was held: $(cat "$work/wait.out")"
  else
    touch "$work/release"
    wait "$holder"
    if ! until_true grep -q 'wait ended: 0' "$work/wait.out"; then
      fail "the wait did not end when the lock went: $(cat "$work/wait.out")"
    else
      echo "PASS: another package manager is waited for, saying so"
    fi
  fi
fi

# --- The packages' progress ----------------------------------------------------------------------
{
  echo "2 upgraded, 3 newly installed, 0 to remove and 0 not upgraded."
  for i in 1 2 3 4 5; do echo "Get:$i http://deb.debian.org/debian bookworm/main amd64 p$i 1.0 [1 kB]"; done
  echo "Preparing to unpack .../p1_1.0_amd64.deb ..."
  echo "Unpacking p1 (1.0) ..."
  echo "Preparing to unpack .../p2_1.0_amd64.deb ..."
  echo "Unpacking p2 (1.0) ..."
} >"$work/apt.lines"
out=$(
  source "$project/scripts/phase.sh"
  VQPO_PHASE=packages
  vqpo_apt_progress "$work/apt.log" <"$work/apt.lines"
)
if ! grep -q '5/5 fetched, 2/5 unpacked, 0/5 set up' <<<"$out"; then
  fail "the progress does not count what dpkg unpacked: $out"
else
  echo "PASS: the packages' progress counts what dpkg unpacks"
fi

# --- A run that fails in its build ----------------------------------------------------------------
# Only where every package is there (the run would install what is missing).
for p in $(grep -v '^\s*#' "$project/scripts/packages.txt"); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIP: a run that fails in its build: the package $p is not installed"
    exit $((failures > 0))
  fi
done
mkdir -m 1777 "$work/tmp"
# The build folder cannot be made (the packages are there: the run passes them by).
TMPDIR="$work/tmp" VQPO_BUILD_DIR=/proc/vqpo-no-build "$project/test.sh" >"$work/run.out" 2>&1
status=$?
left=$(find "$work/tmp" -mindepth 1)
if [ "$status" -eq 0 ]; then
  fail "a run whose build failed ended with 0"
  sed 's/^/  /' "$work/run.out"
elif [ -n "$left" ]; then
  fail "a run whose build failed left: $left"
  sed 's/^/  /' "$work/run.out"
else
  echo "PASS: a run that fails in its build leaves nothing"
fi

exit $((failures > 0))
