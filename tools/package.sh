#!/usr/bin/env bash
# Builds the Debian package skyloom_<version>_<architecture>.deb into this folder: installs
# what is needed, builds the program and the default data set (into program/, once) and packs
# them. Install it with: sudo apt install ./skyloom_<version>_<architecture>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run test package  # the whole tree is built: its benchmark needs the test tools
bash tools/build.sh
bash tools/datatool/build-data.sh program
rm -rf build/package
(cd build && cpack -G DEB >/dev/null)
rm -f skyloom_*.deb
mv build/package/skyloom_*.deb .
ls skyloom_*.deb
