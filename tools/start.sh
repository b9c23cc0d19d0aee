#!/usr/bin/env bash
# Installs, builds, prepares the default data in program/ (once) and starts the viewer there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run
bash tools/build.sh
bash tools/datatool/build-data.sh program
cd program
exec ../build/src/skyloom "$@"
