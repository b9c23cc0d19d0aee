#!/usr/bin/env bash
# Installs, builds and runs every test, then builds and checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh build
bash tools/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
bash tools/check-package.sh
