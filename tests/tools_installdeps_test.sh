#!/usr/bin/env bash
# tools/install-deps.sh with faked package queries and installers: who installs what, and
# what a user without sudo is told. No real package is queried or installed.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/tools/install-deps.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passed=0

# A bin folder with only what the script needs: no sudo unless a case adds it.
# FAKE_MISSING lists the packages dpkg-query does not know as installed; FAKE_UID is the
# user id; apt-get and sudo write their command lines to calls.
make_bin() {
  local bin=$1
  mkdir -p "$bin"
  for tool in bash grep env; do ln -sf "$(command -v $tool)" "$bin/$tool"; done
  cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
package=${!#}
[[ " $FAKE_MISSING " == *" $package "* ]] && exit 1
printf 'install ok installed'
EOF
  cat >"$bin/id" <<'EOF'
#!/bin/bash
echo "${FAKE_UID:-0}"
EOF
  cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$CALLS"
EOF
  chmod +x "$bin"/*
}

add_sudo() {
  cat >"$1/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$CALLS"
EOF
  chmod +x "$1/sudo"
}

check() {
  local name=$1 expected=$2 actual=$3
  if [[ $actual == "$expected" ]]; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$name" "$expected" "$actual"
  fi
}

# run NAME UID MISSING SUDO PURPOSES...: the script's status, its standard output and the
# installer calls, each checked by the caller.
run() {
  local name=$1 uid=$2 missing=$3 sudo=$4
  shift 4
  local bin=$scratch/$name/bin
  make_bin "$bin"
  [[ $sudo == sudo ]] && add_sudo "$bin"
  export CALLS=$scratch/$name/calls
  : >"$CALLS"
  out=$(PATH=$bin FAKE_UID=$uid FAKE_MISSING=$missing "$bin/bash" "$script" "$@" 2>"$scratch/$name/err")
  status=$?
  calls=$(<"$CALLS")
}

run no-sudo-missing 1000 "cmake qt6-base-dev" none run
check "no sudo: status" 2 "$status"
check "no sudo: the one root command, exact list" \
  "su -c 'apt-get install -y --no-install-recommends cmake qt6-base-dev'" "$out"
check "no sudo: nothing installed" "" "$calls"

run no-sudo-complete 1000 "" none run
check "nothing missing: status" 0 "$status"
check "nothing missing: silent" "" "$out"

run sudo-missing 1000 "libsqlite3-dev" sudo viewer
check "sudo: status" 0 "$status"
check "sudo: update, then install the missing package" \
  "sudo DEBIAN_FRONTEND=noninteractive apt-get update
sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libsqlite3-dev" \
  "$calls"

run root-missing 0 "clang" none viewer clang
check "root: status" 0 "$status"
check "root: apt-get itself" \
  "apt-get update
apt-get install -y --no-install-recommends clang" "$calls"

# A package asked for twice (python3 is in two lists) is installed once; start.sh's purposes
# leave the test and check tools out.
run once 0 "python3 clang libbenchmark-dev" none run test
check "twice asked, once installed" \
  "apt-get update
apt-get install -y --no-install-recommends python3 libbenchmark-dev" "$calls"

run unknown 0 "" none viewer nonsense
check "unknown purpose: usage status" 2 "$status"

# A real user without rights: the same instruction, and no attempt to write anything.
setpriv=$(command -v setpriv)
if [[ $setpriv && $EUID -eq 0 ]]; then
  bin=$scratch/real-user/bin
  make_bin "$bin"
  rm "$bin/id"
  ln -s "$(command -v id)" "$bin/id"
  chmod -R a+rX "$scratch"
  out=$(CALLS=/dev/null FAKE_MISSING=npm PATH=$bin \
        "$setpriv" --reuid=65534 --regid=65534 --clear-groups "$bin/bash" "$script" data 2>/dev/null)
  status=$?
  check "real non-root user: status" 2 "$status"
  check "real non-root user: the root command" \
    "su -c 'apt-get install -y --no-install-recommends npm'" "$out"
fi

echo "$passed passed, $failures failed"
((failures == 0))
