#!/usr/bin/env bash
# Checks an installed Skyloom: the file list, and that the launcher makes the per-user program
# folder, starts the viewer there, passes its arguments on and takes over a newer data set
# without touching the user's skyloom.ini.
#   check-install.sh --build BUILD_DIR   install BUILD_DIR into a scratch prefix and check that
#   check-install.sh --prefix PREFIX [--with-data]
#                                        check PREFIX (a scratch tree: its revision file is
#                                        rewritten); --with-data: the data set must be there
# The viewer runs offscreen. Without an installed data set the launcher's handling of the data
# folders is checked on stand-in files.
set -euo pipefail

app_id=com.velmora.Skyloom
data_files=(app_data/allaprt.mdb app_data/slmdata.mdb app_data/slmrev.ini app_data/vmadata.mdb
            app_map/coast.mdb app_map/ibound.mdb app_map/river.mdb)

scratch="$(mktemp -d)"
trap 'rm -rf -- "$scratch"' EXIT
failures=0

fail() {
  printf 'FAIL: %s\n' "$1" >&2
  failures=$((failures + 1))
}

pass() {
  printf 'ok: %s\n' "$1"
}

check() {
  local what="$1"
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

usage() {
  sed -n '2,9p' "$0" >&2
  exit 2
}

prefix=
with_data=0
case "${1:-}" in
  --build)
    (($# == 2)) || usage
    prefix="$scratch/prefix with space"
    cmake --install "$2" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
      || { cat "$scratch/install.log" >&2; exit 1; }
    ;;
  --prefix)
    (($# >= 2)) || usage
    prefix="$(cd "$2" && pwd)"
    if [[ ${3:-} == --with-data ]]; then with_data=1; fi
    ;;
  *) usage ;;
esac
installed="$prefix/share/skyloom/program"
has_data=0
[[ -e $installed ]] && has_data=1
if ((with_data && !has_data)); then
  fail "the data set is installed in $installed"
  exit 1
fi

# --- the file list ---
expected=(bin/skyloom lib/skyloom/skyloom "share/applications/$app_id.desktop"
          "share/metainfo/$app_id.metainfo.xml" share/doc/skyloom/copyright)
for size in 48 128 256; do
  expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
if ((has_data)); then
  for file in "${data_files[@]}"; do expected+=("share/skyloom/program/$file"); done
fi
printf '%s\n' "${expected[@]}" | sort >"$scratch/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$scratch/actual"
if diff -u "$scratch/expected" "$scratch/actual"; then
  pass "installed files ($(wc -l <"$scratch/actual") of them)"
else
  fail "installed files differ from the list (- missing, + unexpected)"
fi
check "launcher and viewer are executable" test -x "$prefix/bin/skyloom" -a \
  -x "$prefix/lib/skyloom/skyloom"

# --- the launcher ---
export QT_QPA_PLATFORM=offscreen
export HOME="$scratch/home of user"
export XDG_DATA_HOME="$scratch/data home"
unset XDG_RUNTIME_DIR
mkdir -p "$HOME" "$scratch/started here"
launcher="$prefix/bin/skyloom"
folder="$XDG_DATA_HOME/skyloom"

is_png() {
  [[ $(head -c 4 "$1" | tail -c 3) == PNG ]]
}

run() {
  (cd "$scratch/started here" && "$launcher" "$@") >"$scratch/out" 2>"$scratch/err"
}

if ((!has_data)); then
  run --version
  check "without a data set the viewer still starts" grep -q '^Skyloom ' "$scratch/out"
  check "without a data set the launcher says so" grep -q 'no data set is installed' \
    "$scratch/err"
  check "without a data set the data folders are left alone" test ! -e "$folder/app_data"
  rm -rf -- "$folder"
  # Stand-ins, enough for the launcher, which does not look inside the files.
  for file in "${data_files[@]}"; do
    mkdir -p "$installed/$(dirname "$file")"
    printf 'stand-in %s\n' "$file" >"$installed/$file"
  done
fi

run --version
check "--version through the launcher" grep -q '^Skyloom ' "$scratch/out"
check "the per-user folder is made" test -d "$folder"
links_ok() {
  local file
  for file in "${data_files[@]}"; do
    [[ $file == *.ini ]] && continue
    [[ -L $folder/$file && $(readlink -f "$folder/$file") == "$installed/$file" ]] || return 1
  done
}
check "databases are linked to the installed ones" links_ok
check "the revision file is an own copy" test -f "$folder/app_data/slmrev.ini" -a \
  ! -L "$folder/app_data/slmrev.ini"
check "the copy equals the installed revision file" cmp -s "$folder/app_data/slmrev.ini" \
  "$installed/app_data/slmrev.ini"

run "two words" || true
check "arguments reach the viewer unchanged" grep -q "unexpected argument 'two words'" \
  "$scratch/err"

run --help
check "--help through the launcher names the per-user folder" grep -qF \
  "runs it in your own program folder, $folder," "$scratch/out"
check "--help through the launcher does not send the user to a program folder" \
  bash -c '! grep -q "run it in the program folder" "$1"' _ "$scratch/out"

if ((has_data)); then
  run --export "map one.png" --size 64x32
  check "--export FILE lands in the starting folder" \
    test -s "$scratch/started here/map one.png" -a ! -e "$folder/map one.png"
  run --export="map two.png" --size 64x32 || true
  check "--export=FILE lands in the starting folder" test -s "$scratch/started here/map two.png"
  check "the export wrote a PNG image" is_png "$scratch/started here/map one.png"
  check "the viewer made skyloom.ini in the per-user folder" test -f "$folder/skyloom.ini"
fi

# The user's settings and a file of the user's stay through a later start.
printf '[Test]\nKept=1\n' >>"$folder/skyloom.ini"
cp "$folder/skyloom.ini" "$scratch/settings-before"
touch "$folder/app_data/marker"
run --version
check "a later start reuses the folder" test -e "$folder/app_data/marker"

# A newer data set: the installed revision file changes.
printf 'RevSLMData=newer\n' >>"$installed/app_data/slmrev.ini"
run --version
check "a newer data set is taken over" cmp -s "$folder/app_data/slmrev.ini" \
  "$installed/app_data/slmrev.ini"
check "taking over renews the data folders" test ! -e "$folder/app_data/marker"
check "taking over keeps the links" links_ok
check "taking over leaves skyloom.ini alone" cmp -s "$folder/skyloom.ini" "$scratch/settings-before"
no_scratch_folders() {
  ! compgen -G "$folder/.app_*" >/dev/null
}
check "taking over leaves no scratch folders" no_scratch_folders

# Without XDG_DATA_HOME, or with a relative one, the folder is under ~/.local/share.
XDG_DATA_HOME=relative run --version
check "a relative XDG_DATA_HOME is ignored" test -f "$HOME/.local/share/skyloom/app_data/slmrev.ini"
check "... and makes no relative folder" test ! -e "$scratch/started here/relative"

if ((failures)); then
  printf '%d check(s) failed\n' "$failures" >&2
  exit 1
fi
echo "All install checks passed."
