#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the missing Debian packages, then configures and
# builds the project (incrementally) into build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/phase.sh

packages=$(grep -v '^\s*#' scripts/packages.txt | tr -s ' \n' ' ')
missing=()
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  vqpo_phase_begin packages "installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
  VQPO_SUDO=""
  [ "$(id -u)" -ne 0 ] && VQPO_SUDO="sudo"
  # apt's own lines go to a log; the screen gets the count of packages fetched, unpacked and set
  # up. Another package manager at work (a desktop's updates at boot) is waited for.
  log=$(mktemp "${TMPDIR:-/tmp}/vqpo-packages.XXXXXX.log")
  if ! { vqpo_apt_get "$log" update &&
         vqpo_apt_get "$log" install -y --no-install-recommends "${missing[@]}"; }; then
    tail -n 40 "$log"
    vqpo_phase_end "FAILED (all of apt's output in $log)"
    exit 1
  fi
  rm -f "$log"
  vqpo_phase_end "ok"
else
  # shellcheck disable=SC2086
  vqpo_phase_note "packages: the $(echo $packages | wc -w) Debian packages of scripts/packages.txt are installed"
fi

# The compiler cache serves every checkout of the project on this machine (another worktree, a
# fresh clone as CI makes): paths below the checkout are hashed relative to it, and the folder
# the compiler runs in is left out of the hash (debug information then names it relative).
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
BUILD_DIR=${VQPO_BUILD_DIR:-build}
vqpo_phase_begin build "compiling the programs and the test programs in $BUILD_DIR/ ($(nproc) at once; only what changed)"
mkdir -p "$BUILD_DIR"
if [ ! -f "$BUILD_DIR/build.ninja" ] &&
   ! cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo 2>&1 | vqpo_progress "$BUILD_DIR/configure.log"; then
  vqpo_phase_end "FAILED: cmake could not configure the build (all of it in $BUILD_DIR/configure.log)"
  exit 1
fi
if ! cmake --build "$BUILD_DIR" --parallel "$(nproc)" 2>&1 | vqpo_progress "$BUILD_DIR/build.log"; then
  vqpo_phase_end "FAILED (the messages above; all of it in $BUILD_DIR/build.log)"
  exit 1
fi
vqpo_phase_end "ok"
