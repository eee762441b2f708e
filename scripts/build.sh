#!/usr/bin/env bash
# Configures and builds the project into build/ (build-ci/ with sanitizers when CI=true).
set -euo pipefail
cd "$(dirname "$0")/.."

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# A compiler cache, when the machine has one, makes rebuilds after a pull quick. Paths below the
# checkout are hashed relative to it, so several checkouts of the project share one cache.
if command -v ccache >/dev/null; then
  launcher="env;CCACHE_BASEDIR=$PWD;ccache"
  generator+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" "-DCMAKE_C_COMPILER_LAUNCHER=$launcher")
fi
if [ "${CI:-}" = "true" ]; then
  dir=build-ci
  extra=(-DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=ON -DTAVO_BUILD_BENCH=OFF)
else
  dir=build
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${extra[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" "$@"
echo "$dir"
