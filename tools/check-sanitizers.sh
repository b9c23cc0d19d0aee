#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
# into its own folder and runs every test there; any finding fails its test.
#
#   bash tools/check-sanitizers.sh                    GCC, into build-asan/
#   CXX=clang++ bash tools/check-sanitizers.sh        clang (use another folder, see below)
#
# SKYLOOM_SANITIZER_BUILD names the build folder; SKYLOOM_JOBS the parallel jobs (default: the
# number of processors). Qt and the other system libraries are not instrumented; on the
# offscreen platform the tests use they report no leaks, so nothing is suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."
# GCC brings its own sanitizer runtimes; clang's come in a package of their own.
purposes=(viewer test)
[[ ${CXX:-} == clang* ]] && purposes+=(clang)
bash tools/install-deps.sh "${purposes[@]}"
build=${SKYLOOM_SANITIZER_BUILD:-build-asan}
jobs=${SKYLOOM_JOBS:-$(nproc)}

sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYLOOM_BENCH=OFF \
      -DCMAKE_CXX_COMPILER="${CXX:-g++}" -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
