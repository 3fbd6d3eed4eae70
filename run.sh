#!/usr/bin/env bash
# Sets up (packages, build) and starts the program; arguments are passed to it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# Qt WebEngine will not start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# --demo: the program on a demonstration folder against the stand-in vendor server.
if [ "${1:-}" = "--demo" ]; then
  shift
  exec "${VQPO_BUILD_DIR:-build}/bin/vqpo-demo" "$@"
fi
exec "${VQPO_BUILD_DIR:-build}/bin/vqpo" "$@"
