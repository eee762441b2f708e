#!/usr/bin/env bash
# Builds and starts Tavo. Without arguments it talks to the built-in simulated central unit
# (--simulate); give --device /dev/ttyUSB0 (or any other option of tavo) to reach a real unit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
dir=$(scripts/build.sh --target tavo | tail -n 1)
[ $# -eq 0 ] && set -- --simulate
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop found: starting Tavo under xvfb-run (invisible)." >&2
  exec xvfb-run -a "$dir/bin/tavo" "$@"
fi
exec "$dir/bin/tavo" "$@"
