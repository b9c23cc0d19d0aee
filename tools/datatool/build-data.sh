#!/usr/bin/env bash
# Builds the default data set into a program folder once; later runs find it current and
# return at once. Usage: build-data.sh <program-folder> [--full]
#   --full   detail maps from the full resolution coastlines (needs gmt-gshhg-full)
set -euo pipefail
if (($# < 1)); then
  echo "usage: $0 <program-folder> [--full]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
shift

if python3 "$here/skyloom_data.py" check "$program" "$@"; then
  echo "Data set in $program is current."
  exit 0
fi

# The pinned airport package; installed again only when the lock file has changed.
marker="$here/node_modules/.skyloom-lock"
if ! cmp -s "$here/package-lock.json" "$marker" 2>/dev/null; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$marker"
fi

echo "Building the data set in $program (a few minutes) ..."
python3 "$here/skyloom_data.py" build "$program" "$@"
