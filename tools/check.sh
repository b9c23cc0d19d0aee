#!/usr/bin/env bash
# Installs, builds and runs every test (also built with clang, and with the sanitizers), runs
# the fuzz targets over their committed inputs, then builds and checks the Debian package.
# Each step installs what it needs (tools/install-deps.sh) before it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh viewer test
bash tools/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
bash tools/check-clang.sh
bash tools/check-sanitizers.sh
bash tools/fuzz.sh replay
bash tools/check-package.sh
