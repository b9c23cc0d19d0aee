#!/usr/bin/env bash
# Builds the Debian package (tools/package.sh) and checks it: lists its control fields and
# contents, checks that its dependencies are packages apt knows, validates the desktop entry
# and the AppStream metainfo, and runs the unpacked launcher (tools/check-install.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS=0
bash tools/package.sh
debs=(skyloom_*.deb)
deb="${debs[0]}"
built=$SECONDS

echo "== $deb"
dpkg-deb --info "$deb"
echo "== contents"
dpkg-deb --contents "$deb"

failures=0
depends="$(dpkg-deb --field "$deb" Depends)"
echo "== Depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6printsupport6 libsqlite3-0; do
  if [[ ", $depends," != *", $needed "* ]]; then
    echo "FAIL: Depends lacks $needed" >&2
    failures=$((failures + 1))
  fi
done
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  read -r name _ <<<"$entry"
  if ! apt-cache show "$name" >/dev/null 2>&1; then
    echo "FAIL: Depends names $name, which apt does not know" >&2
    failures=$((failures + 1))
  fi
done

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
dpkg-deb --extract "$deb" "$scratch/root"
echo "== desktop-file-validate"
desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop || failures=$((failures + 1))
echo "== appstreamcli validate"
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml \
  || failures=$((failures + 1))
appstreamcli validate-tree --no-net "$scratch/root" || failures=$((failures + 1))
echo "== the unpacked program"
bash tools/check-install.sh --prefix "$scratch/root/usr" --with-data || failures=$((failures + 1))

echo "Package built in ${built} s, checked in $((SECONDS - built)) s."
if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "The package checks passed."
