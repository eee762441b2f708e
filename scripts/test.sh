#!/usr/bin/env bash
# The whole test suite from a fresh Debian machine: installs what is missing, builds, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
dir=$(scripts/build.sh | tail -n 1)
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
