#!/usr/bin/env bash
# Builds the whole tree with clang into its own folder, every warning an error, and runs every
# test there.
#
# SKYLOOM_CLANG_BUILD names another build folder; SKYLOOM_JOBS the parallel jobs (default: the
# number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh build  # the viewer, the tests and benchmark, clang
build=${SKYLOOM_CLANG_BUILD:-build-clang}
jobs=${SKYLOOM_JOBS:-$(nproc)}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$build" --parallel "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
