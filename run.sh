#!/usr/bin/env bash
# Builds the program (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting on a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1366x768x24" build/bin/DriverTrainer
fi
exec build/bin/DriverTrainer
