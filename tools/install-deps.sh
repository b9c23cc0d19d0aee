#!/usr/bin/env bash
# Installs the Debian packages Skyloom needs. "build" is enough to build and test;
# "run" adds what the data tool and the viewer need; "package" adds to "run" what building
# and checking the Debian package needs; "bench" adds to "run" what bench/interaction.py needs.
set -euo pipefail

build_packages=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev
                libbenchmark-dev libgeographiclib-dev python3 fonts-dejavu-core
                clang libclang-rt-dev)  # the clang, sanitizer and fuzz checks
run_packages=(gmt gmt-gshhg-low gmt-gshhg-high nodejs npm)
package_packages=(dpkg-dev file desktop-file-utils appstream)
bench_packages=(xvfb python3-xlib)

wanted=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  run) wanted+=("${run_packages[@]}") ;;
  package) wanted+=("${run_packages[@]}" "${package_packages[@]}") ;;
  bench) wanted+=("${run_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: $0 [build|run|package|bench]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  # npm may come with a Node.js that was not installed by Debian.
  if [[ $package == nodejs || $package == npm ]] && command -v "${package/nodejs/node}" >/dev/null; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  # sudo starts the command with a clean environment, so the setting goes on its command line.
  if [[ $(id -u) -eq 0 ]]; then
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  else
    apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
  fi
  "${apt[@]}" update
  "${apt[@]}" install -y "${missing[@]}"
fi
