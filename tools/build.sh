#!/usr/bin/env bash
# Configures and builds Skyloom into build/.
#
#   bash tools/build.sh            everything: the viewer, the tests and the benchmark
#   bash tools/build.sh viewer     only the viewer (build/src/skyloom)
#
# A build folder made for the viewer alone is turned into a whole one by the first full build.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-all} in
  all)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
          -DSKYLOOM_BENCH=ON >/dev/null
    cmake --build build --parallel "$(nproc)"
    ;;
  viewer)
    # A folder configured for everything keeps its options: only its viewer is built.
    if [[ ! -f build/CMakeCache.txt ]]; then
      cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
            -DSKYLOOM_BENCH=OFF >/dev/null
    fi
    cmake --build build --parallel "$(nproc)" --target skyloom
    ;;
  *) echo "usage: $0 [viewer]" >&2; exit 2 ;;
esac
