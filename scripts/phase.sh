# Sourced by setup.sh, test.sh and scripts/test.d/: a run is a row of phases (packages, build,
# cups, fuzz, sanitizers, tests). Each phase says what it does when it starts, shows its progress
# as a step or test count at most every VQPO_PROGRESS_SECONDS (30) seconds instead of a line per
# step, and ends with one summary line: what, the result, the time it took and the processor
# time it used (which a machine loaded by other work does not stretch). The summary lines are
# also appended to $VQPO_PHASE_FILE when that is set (test.sh shows them all again at its end).

VQPO_PROGRESS_SECONDS=${VQPO_PROGRESS_SECONDS:-30}

# Processor time, in hundredths of a second, of the finished child processes of this shell
# (what it waited for: the compilers under ninja, the tests under ctest). Reads /proc, so it
# forks nothing and sees this shell even when called from a subshell.
vqpo_cpu_ticks() {
  local stat fields
  read -r stat </proc/$$/stat
  # shellcheck disable=SC2206
  fields=(${stat##*) })
  # Fields 16 and 17 of the line (cutime, cstime), counted from the state (field 3).
  echo $((fields[13] + fields[14]))
}

# "75" -> "1 min 15 s"
vqpo_duration() {
  local s=$1
  if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

# vqpo_phase_begin NAME TEXT: says what the phase NAME does.
vqpo_phase_begin() {
  VQPO_PHASE=$1
  printf -v VQPO_PHASE_T0 '%(%s)T' -1
  VQPO_PHASE_CPU0=$(vqpo_cpu_ticks)
  echo "== $1: $2"
}

# vqpo_phase_end RESULT: the phase's summary line ("== build: ok (12 min 3 s, 2100 s of
# processor time)").
vqpo_phase_end() {
  local now cpu line
  printf -v now '%(%s)T' -1
  cpu=$(( ($(vqpo_cpu_ticks) - VQPO_PHASE_CPU0) / 100 ))
  line="== $VQPO_PHASE: $1 ($(vqpo_duration $((now - VQPO_PHASE_T0))), ${cpu} s of processor time)"
  echo "$line"
  if [ -n "${VQPO_PHASE_FILE:-}" ]; then echo "$line" >>"$VQPO_PHASE_FILE"; fi
}

# vqpo_phase_note LINE: a phase that is one line (a service started, a phase skipped).
vqpo_phase_note() {
  echo "== $1"
  if [ -n "${VQPO_PHASE_FILE:-}" ]; then echo "== $1" >>"$VQPO_PHASE_FILE"; fi
}

# Filter: vqpo_progress LOG reads a build's or a test run's output, writes all of it to LOG and
# shows only
#  - a progress line at most every VQPO_PROGRESS_SECONDS (also before the first count: the tests
#    started, or that no step is done yet), and at the end: the step count of a
#    build ("[k/n]" lines of ninja) or the count of tests done and failed (ctest's result lines);
#  - what goes wrong, as it comes: a compiler's or linker's messages (after the step they belong
#    to), a test that did not pass with its output, the list of the tests that failed.
# Configure chatter ("-- ..." lines of cmake), the lines of passed tests and ctest's count and
# times go to LOG only (the phase's summary line says the count).
vqpo_progress() {
  local log=$1 line part= now last=0 said= shown=1 step_line= steps= tests= failed=0 begun=0 t0 status
  printf -v t0 '%(%s)T' -1
  exec 3>"$log"
  while :; do
    # A read that waits more than a second lets a long step's progress line come on time; what it
    # read of a line so far is kept for the next read.
    if IFS= read -r -t 1 line; then
      line=$part$line
      part=
    else
      status=$?
      if [ "$status" -gt 128 ]; then
        part=$part$line
        line=
      elif [ -n "$part$line" ]; then
        line=$part$line
        part=
      else
        break
      fi
    fi
    if [ -n "$line" ] || [ "${status:-0}" -le 128 ]; then
      vqpo_progress_take
    fi
    status=
    printf -v now '%(%s)T' -1
    if [ $((now - last)) -ge "$VQPO_PROGRESS_SECONDS" ]; then
      if [ -n "$steps$tests" ]; then
        vqpo_progress_line
      elif [ $((now - t0)) -ge "$VQPO_PROGRESS_SECONDS" ]; then
        # Nothing counted yet (the first tests still run, cmake still configures): the phase
        # still shows it works.
        vqpo_progress_line
      fi
    fi
  done
  printf -v now '%(%s)T' -1
  if [ -n "$steps$tests" ] && [ "$said" != "$steps$tests" ]; then vqpo_progress_line; fi
  exec 3>&-
  return 0
}

# One line of the output read by vqpo_progress (its variables).
vqpo_progress_take() {
  printf '%s\n' "$line" >&3
  if [[ $line =~ ^\[([0-9]+/[0-9]+)\]\  ]]; then
    steps=${BASH_REMATCH[1]}
    step_line=$line
    shown=0
  elif [[ $line =~ ^\ *([0-9]+/[0-9]+)\ Test\ +#[0-9]+:\  ]]; then
    tests=${BASH_REMATCH[1]}
    if ! [[ $line =~ \ Passed\ +[0-9.]+\ sec$ ]]; then
      failed=$((failed + 1))
      printf '%s\n' "$line"
    fi
  elif [[ $line =~ ^\ *Start\ +[0-9]+: ]]; then
    begun=$((begun + 1))
  elif [[ $line =~ ^(--\ |Test\ project\ |Label\ Time\ Summary:|[a-z_]+\ +=\ +[0-9.]+\ sec\*proc|[0-9]+%\ tests\ passed|Total\ Test\ time|Internal\ ctest\ changing)|^$ ]]; then
    :
  else
    # A message: after the step it belongs to, once.
    if [ "$shown" = 0 ]; then printf '%s\n' "$step_line"; shown=1; fi
    printf '%s\n' "$line"
  fi
}

# The progress line of vqpo_progress (its variables).
vqpo_progress_line() {
  if [ -n "$tests" ]; then
    echo "   ${VQPO_PHASE:-}: ${tests} tests done, ${failed} not passed ($(vqpo_duration $((now - t0))))"
  elif [ -n "$steps" ]; then
    echo "   ${VQPO_PHASE:-}: [${steps}] steps done ($(vqpo_duration $((now - t0))))"
  elif [ "$begun" -gt 0 ]; then
    echo "   ${VQPO_PHASE:-}: no test done yet, ${begun} started ($(vqpo_duration $((now - t0))))"
  else
    echo "   ${VQPO_PHASE:-}: no step done yet ($(vqpo_duration $((now - t0))))"
  fi
  last=$now
  said=$steps$tests
}

# Filter: vqpo_apt_progress LOG appends apt-get's output to LOG and shows the count of packages
# fetched, unpacked and set up (at most every VQPO_PROGRESS_SECONDS, and at the end) and apt's
# errors and warnings. The counts move as dpkg works: it unpacks all the packages first ("Unpacking
# <package> ..."), which takes most of the time, then sets them up.
vqpo_apt_progress() {
  local log=$1 line now last=0 total= got=0 unpacked=0 set_up=0 t0
  printf -v t0 '%(%s)T' -1
  exec 3>>"$log"
  while IFS= read -r line; do
    printf '%s\n' "$line" >&3
    # "2 upgraded, 493 newly installed, ...": both are fetched, unpacked and set up.
    if [[ $line =~ ([0-9]+)\ upgraded,\ ([0-9]+)\ newly\ installed ]]; then
      total=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
    elif [[ $line =~ ^Get:[0-9]+ ]] && [ -n "$total" ]; then
      # Only the packages' own downloads, counted once each (a retried one says Get again).
      [ "$got" -lt "$total" ] && got=$((got + 1))
    elif [[ $line =~ ^Unpacking\  ]] && [ -n "$total" ]; then
      [ "$unpacked" -lt "$total" ] && unpacked=$((unpacked + 1))
    elif [[ $line =~ ^Setting\ up\  ]] && [ -n "$total" ]; then
      [ "$set_up" -lt "$total" ] && set_up=$((set_up + 1))
    elif [[ $line =~ ^(E:|W:|Err:) ]]; then
      printf '%s\n' "$line"
    fi
    printf -v now '%(%s)T' -1
    if [ -n "$total" ] && [ $((now - last)) -ge "$VQPO_PROGRESS_SECONDS" ]; then
      vqpo_apt_progress_line
      last=$now
    fi
  done
  printf -v now '%(%s)T' -1
  [ -n "$total" ] && vqpo_apt_progress_line
  exec 3>&-
  return 0
}

# The progress line of vqpo_apt_progress (its variables).
vqpo_apt_progress_line() {
  echo "   ${VQPO_PHASE:-}: ${got}/${total} fetched, ${unpacked}/${total} unpacked, ${set_up}/${total} set up ($(vqpo_duration $((now - t0))))"
}

# The locks of apt and dpkg that a package manager holds while it works.
VQPO_APT_LOCKS=${VQPO_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}
# How long another package manager is waited for, in seconds.
VQPO_APT_WAIT_SECONDS=${VQPO_APT_WAIT_SECONDS:-3600}

# Who holds one of VQPO_APT_LOCKS: "<program> (process <pid>) holds <lock file>", or nothing. Read
# from /proc/locks (apt and dpkg lock with fcntl); nothing either without /proc.
vqpo_apt_lock_holder() {
  local f major minor ino pid name
  [ -r /proc/locks ] || return 0
  for f in $VQPO_APT_LOCKS; do
    [ -e "$f" ] || continue
    read -r major minor ino < <(stat -L -c '%Hd %Ld %i' "$f" 2>/dev/null) || continue
    # "1: POSIX  ADVISORY  WRITE 12123 fe:00:10952934 0 EOF" (waiters' lines have "->" after the number)
    pid=$(awk -v id="$(printf '%02x:%02x:%s' "$major" "$minor" "$ino")" \
            '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
    if [ -n "$pid" ]; then
      name=$(cat "/proc/$pid/comm" 2>/dev/null) || name="another program"
      echo "$name (process $pid) holds $f"
      return 0
    fi
  done
  return 0
}

# vqpo_apt_wait: returns once no package manager holds apt's and dpkg's locks (a desktop's updates
# at boot), saying that it waits and for whom, at once and every VQPO_PROGRESS_SECONDS; fails after
# VQPO_APT_WAIT_SECONDS.
vqpo_apt_wait() {
  local holder t0 now last=-1
  printf -v t0 '%(%s)T' -1
  while holder=$(vqpo_apt_lock_holder) && [ -n "$holder" ]; do
    printf -v now '%(%s)T' -1
    if [ $((now - t0)) -ge "$VQPO_APT_WAIT_SECONDS" ]; then
      echo "   ${VQPO_PHASE:-}: another package manager still works after $(vqpo_duration $((now - t0))): $holder"
      return 1
    fi
    if [ "$last" -lt 0 ] || [ $((now - last)) -ge "$VQPO_PROGRESS_SECONDS" ]; then
      echo "   ${VQPO_PHASE:-}: waiting for another package manager to finish: $holder ($(vqpo_duration $((now - t0))))"
      last=$now
    fi
    sleep 1
  done
  return 0
}

# vqpo_apt_get LOG ARGUMENTS...: apt-get with the arguments (as root: through sudo when
# VQPO_SUDO says so), once no other package manager works, its output through vqpo_apt_progress
# into LOG. apt-get itself waits for dpkg's lock should another take it in between
# (DPkg::Lock::Timeout); a run that found apt's own lock taken all the same is run again.
vqpo_apt_get() {
  local log=$1 tries=0 status
  shift
  while :; do
    vqpo_apt_wait || return 1
    status=0
    ${VQPO_SUDO:-} env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout="$VQPO_APT_WAIT_SECONDS" "$@" 2>&1 | vqpo_apt_progress "$log" || status=$?
    [ "$status" -eq 0 ] && return 0
    tries=$((tries + 1))
    if [ "$tries" -ge 10 ] || ! tail -n 5 "$log" | grep -q '^E: Could not get lock'; then
      return "$status"
    fi
  done
}

# vqpo_skipped CTEST_DIR: the test cases that skipped in the last CTest run of that build folder
# (what Qt Test's "SKIP" lines say in the output CTest keeps of every test, passed ones included:
# CTest counts a program that skipped cases as passed). One line: the count, then each reason
# with its count and the programs that gave it; nothing when no case skipped.
vqpo_skipped() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  LC_ALL=C awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3; next }
    /^SKIP   : / {
      reason = substr($0, 10)
      # "Class::function(row) reason": the reason alone (a row name may hold brackets).
      match(reason, /^[A-Za-z0-9_:]+/)
      i = RLENGTH + 1
      if (substr(reason, i, 1) == "(") {
        for (depth = 0; i <= length(reason); i++) {
          c = substr(reason, i, 1)
          if (c == "(") depth++
          else if (c == ")" && --depth == 0) break
        }
        i++
      }
      reason = substr(reason, i)
      sub(/^ +/, "", reason)
      if (reason == "") reason = "no reason given"
      if (!(reason in count)) order[++reasons] = reason
      count[reason]++
      total++
      if (index(" " programs[reason] " ", " " test " ") == 0)
        programs[reason] = programs[reason] (programs[reason] == "" ? "" : " ") test
    }
    END {
      if (total == 0) exit
      line = total (total == 1 ? " case" : " cases") " skipped:"
      for (i = 1; i <= reasons; i++) {
        r = order[i]
        p = programs[r]
        gsub(/ /, ", ", p)
        line = line (i > 1 ? ";" : "") " " count[r] " \"" r "\" (" p ")"
      }
      print line
    }' "$log"
}
