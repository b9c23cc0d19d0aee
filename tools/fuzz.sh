#!/usr/bin/env bash
# Builds and runs the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   bash tools/fuzz.sh build                  build every target into build-fuzz/
#   bash tools/fuzz.sh run TARGET SECONDS     fuzz TARGET (settings or data) for SECONDS
#   bash tools/fuzz.sh replay [TARGET]        run every committed input once (all targets)
#
# The committed seeds in fuzz/corpus/TARGET/ are only read; the inputs a run finds are kept in
# build-fuzz/corpus/TARGET/ for the next run, and a crash, leak or hang is saved in
# build-fuzz/findings/TARGET/ (copy it into fuzz/corpus/TARGET/ once it is mended).
# SKYLOOM_FUZZ_WORKERS sets the parallel fuzzing processes (default 2), SKYLOOM_JOBS the
# parallel build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SKYLOOM_FUZZ_BUILD:-build-fuzz}
workers=${SKYLOOM_FUZZ_WORKERS:-2}
jobs=${SKYLOOM_JOBS:-$(nproc)}
targets=(settings data)

usage() {
  echo "usage: $0 build | run TARGET SECONDS | replay [TARGET]   (TARGET: ${targets[*]})" >&2
  exit 2
}

build() {
  bash tools/install-deps.sh viewer clang
  local flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow"
  flags+=" -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DSKYLOOM_FUZZ=ON -DBUILD_TESTING=OFF -DSKYLOOM_BENCH=OFF >/dev/null
  local names=()
  for target in "${targets[@]}"; do names+=(--target "${target}_fuzz"); done
  cmake --build "$build" --parallel "$jobs" "${names[@]}"
}

# The options of one target: its largest input and its dictionary.
target_options() {
  case $1 in
    settings) echo "-max_len=4096 -dict=fuzz/settings.dict" ;;
    data) echo "-max_len=65536 -dict=fuzz/data.dict" ;;
    *) usage ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local target=$1 seconds=$2
  local program=$build/fuzz/${target}_fuzz
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  local parallel=()
  ((workers > 1)) && parallel=(-fork="$workers")
  # shellcheck disable=SC2046
  "$program" $(target_options "$target") "${parallel[@]}" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "fuzz/corpus/$target"
}

replay() {
  local target=$1
  local program=$build/fuzz/${target}_fuzz
  # shellcheck disable=SC2046
  "$program" $(target_options "$target") -timeout=10 fuzz/corpus/"$target"/*
}

# Every command builds first, so that it never runs a target older than the sources.
case ${1:-} in
  build) build ;;
  run)
    [[ $# -eq 3 && $3 =~ ^[0-9]+$ ]] || usage
    target_options "$2" >/dev/null
    build
    run "$2" "$3"
    ;;
  replay)
    [[ $# -le 2 ]] || usage
    [[ $# -eq 2 ]] && targets=("$2")
    for target in "${targets[@]}"; do target_options "$target" >/dev/null; done
    build
    for target in "${targets[@]}"; do replay "$target"; done
    ;;
  *) usage ;;
esac
