#!/usr/bin/env bash
# zd7240-gen.exe under Wine against the Linux build, on the same machine and folder:
# 10,000,000 lines written to a file, and the pre-pass (read, check, judge every output;
# --dry-run) of a job file of 100,000 jobs. Prints the best of RUNS (default 3) wall
# times of each and their ratio. A measurement, not a test.
#   bench/windows.sh [linux zd7240-gen] [zd7240-gen.exe] [folder, default /dev/shm]
set -euo pipefail

gen=${1:-build/bin/zd7240-gen}
exe=$(realpath "${2:-build-win/bin/zd7240-gen.exe}")
folder=${3:-/dev/shm}
runs=${RUNS:-3}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d "$folder/zd7240-winbench-XXXXXX")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zd7240-winbench-prefix-XXXXXX")
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$work" "$prefix"
}
trap cleanup EXIT
"$wineserver" -p 60
"$wine" "$exe" --version >/dev/null 2>&1

best() { # COMMAND...: the best wall time of $runs runs, in seconds
    local best="" t0 t1 t
    for _ in $(seq "$runs"); do
        rm -f "$work"/out.txt
        t0=$EPOCHREALTIME
        # To a file: under Wine, writing /dev/null (a device to it) costs a trip to the
        # server per write, and a dry run writes a line at a time.
        (cd "$work" && "$@" >"$work/log" 2>&1) || true
        t1=$EPOCHREALTIME
        t=$(echo "$t1 - $t0" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

lines=(lan-mmx lan-board=0 lan-slot=5 start-vlan=0 end-vlan=9999999 vpi=1 start-vci=40 -o out.txt)
python3 - "$work/jobs.json" <<'PY'
import json, sys
jobs = [{"page": "lan-mmx",
         "fields": {"lan-board": str(n // 4000), "lan-slot": "5", "start-vlan": str(1 + n % 4000),
                    "end-vlan": str(1 + n % 4000), "vpi": str(n // 60000),
                    "start-vci": str(32 + n % 60000)},
         "output": f"out-{n}.txt"} for n in range(100000)]
json.dump({"version": 1, "jobs": jobs}, open(sys.argv[1], "w"))
PY
start=$("$wine" "$exe" --version >/dev/null 2>&1; t0=$EPOCHREALTIME; "$wine" "$exe" --version >/dev/null 2>&1; echo "$EPOCHREALTIME - $t0" | bc -l)
printf '%-34s %10s %10s %7s\n' "" "Linux" "Wine" "ratio"
row() {
    local name=$1 l w
    shift
    l=$(best "$gen" "$@")
    w=$(best "$wine" "$exe" "$@")
    printf '%-34s %9ss %9ss %7.2f\n' "$name" "$l" "$w" "$(echo "$w / $l" | bc -l)"
}
row "10,000,000 lines to a file" "${lines[@]}"
row "100,000 jobs, pre-pass (--dry-run)" --job jobs.json --dry-run
printf 'one start of the .exe under a running wineserver: %.3f s (in the Wine column)\n' "$start"
