#!/usr/bin/env bash
# Installs what the viewer and the default data need, builds the viewer, prepares the default
# data in program/ (once) and starts the viewer there. tools/check.sh installs and builds the
# rest (tests, benchmark, clang and sanitizer checks, package).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run
bash tools/build.sh viewer
bash tools/datatool/build-data.sh program
cd program
exec ../build/src/skyloom "$@"
