#!/usr/bin/env bash
# CI's Windows step, on its own: installs mingw-w64 and Wine when missing, cross-builds
# zd7240-gen.exe with the tests of base/, generator/ and cli/ (tools/build-windows.sh),
# runs those tests under Wine through CTest (one start per test binary), Ctrl+C on a
# running .exe, a full disk, the differential run against the Linux build
# (tools/windows-differential.sh) and builds the ZIP. Prints the time of each step.
#   tools/windows-check.sh [Linux build folder, default build] [Windows build folder]
# Wine runs in a private prefix in a temp folder; its server is stopped at the end, so
# that no process is left.
set -euo pipefail
cd "$(dirname "$0")/.."

linux=${1:-build}
build=${2:-build-win}
[ -x "$linux/bin/zd7240-gen" ] || { echo "no Linux build at $linux/bin/zd7240-gen" >&2; exit 1; }

steps=()
step_start=$EPOCHREALTIME
step() { # NAME: the time since the last step, under NAME
    steps+=("$(printf '%-22s %6.1f s' "$1" "$(echo "$EPOCHREALTIME - $step_start" | bc -l)")")
    step_start=$EPOCHREALTIME
}

tools/build-windows.sh "$build" -DZD7240_WERROR=ON
step "install and build"

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zd7240-wine-XXXXXX")
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p 60 # one server for every start below
exe=$(realpath "$build/bin/zd7240-gen.exe")
"$wine" "$exe" --version >/dev/null 2>&1 # makes the prefix
step "wine prefix"

ctest --test-dir "$build" --output-on-failure --no-tests=error --timeout 300
step "tests under wine"

# Ctrl+C (Wine hands SIGINT to the console handler) ends a long run with 130, removes
# its temporary and keeps the old file.
work="$scratch/interrupt"
mkdir -p "$work"
printf 'old\r\n' >"$work/big.txt"
(cd "$work" && exec "$wine" "$exe" lan-mmx lan-board=0 lan-slot=5 start-vlan=1 \
    end-vlan=2000000000 vpi=1 start-vci=40 -o big.txt 2>"$scratch/interrupt.err") &
pid=$!
for _ in $(seq 100); do
    compgen -G "$work/.big.txt.zd7240-*.tmp" >/dev/null && break
    sleep 0.1
done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" != 130 ] || [ "$(cat "$work/big.txt")" != $'old\r' ] ||
    [ "$(ls -A "$work")" != big.txt ] || ! grep -q "interrupted; big.txt was left as it was" "$scratch/interrupt.err"; then
    echo "windows: Ctrl+C ended with $status; the folder holds: $(ls -A "$work")" >&2
    cat "$scratch/interrupt.err" >&2
    exit 1
fi
echo "windows: Ctrl+C ends with 130, the old file kept, no temporary left"
step "interrupt"

# A full disk (a 64 KiB file system, nearly filled) ends the run with 74 (the write
# failed), removes the temporary and keeps the old file, as on Linux. Skipped where
# mounting is not allowed.
work="$scratch/full"
mkdir -p "$work"
if mount -t tmpfs -o size=64k tmpfs "$work" 2>/dev/null; then
    printf 'old\r\n' >"$work/t.txt"
    head -c 40000 /dev/zero >"$work/filler" 2>/dev/null || true
    status=0
    (cd "$work" && "$wine" "$exe" lan-mmx lan-board=0 lan-slot=5 start-vlan=1 end-vlan=4000 \
        vpi=1 start-vci=40 -o t.txt 2>"$scratch/full.err") || status=$?
    left=$(ls -A "$work")
    old=$(cat "$work/t.txt")
    umount "$work"
    if [ "$status" != 74 ] || [ "$old" != $'old\r' ] || [ "$left" != $'filler\nt.txt' ]; then
        echo "windows: a full disk ended with $status; the folder held: $left" >&2
        cat "$scratch/full.err" >&2
        exit 1
    fi
    echo "windows: a full disk ends with 74, the old file kept, no temporary left"
else
    echo "windows: full disk not tried (mounting a file system is not allowed here)"
fi
step "full disk"

tools/windows-differential.sh "$linux/bin/zd7240-gen" "$exe"
step "differential"

(cd "$build" && cpack -G ZIP >/dev/null)
zip="$build/zd7240-gen-$(sed -n 's/^project(zd7240_helper VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-win64.zip"
listing=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip")
for part in zd7240-gen.exe README.md docs/job-format.md examples/chassis-0.json; do
    echo "$listing" | grep -q "/$part\$" || { echo "windows: $zip lacks $part" >&2; exit 1; }
done
echo "windows: $zip holds $(echo "$listing" | wc -l) files"
step "zip"

printf '%s\n' "${steps[@]}"
