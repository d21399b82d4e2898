#!/usr/bin/env bash
# Start to first paint: the skinned window against the same controls as plain Qt widgets
# (zd7240-windowbench's child runs: build, show, paint and quit as a process), at device
# pixel ratio 1 and 2, offscreen and on an X11 display (a private Xvfb with openbox, when
# both are installed). Each row is RUNS pairs (default 9) taking turns on which goes
# first, so that a drift of the machine's load falls on both; it prints the median times,
# the median of the per-pair ratios and their range. A measurement, not a test: it never
# fails on speed.
#
#   bench/start.sh [path/to/zd7240-windowbench]
set -euo pipefail
cd "$(dirname "$0")/.."

bench=${1:-build/bench/zd7240-windowbench}
runs=${RUNS:-9}
[ -x "$bench" ] || { echo "no zd7240-windowbench at $bench: build first (cmake --build build)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# Milliseconds of one child run: PLATFORM RATIO skinned|plain.
run() {
    local start end
    start=$(date +%s%N)
    QT_QPA_PLATFORM=$1 QT_SCALE_FACTOR=$2 "$bench" --child "$3" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000))"
}

median() { sort -g | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2);
    print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }

row() {
    local platform=$1 ratio=$2 i s p ss=() ps=() rs=()
    run "$platform" "$ratio" skinned >/dev/null # warms the caches
    run "$platform" "$ratio" plain >/dev/null
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then
            s=$(run "$platform" "$ratio" skinned)
            p=$(run "$platform" "$ratio" plain)
        else
            p=$(run "$platform" "$ratio" plain)
            s=$(run "$platform" "$ratio" skinned)
        fi
        ss+=("$s") ps+=("$p") rs+=("$(echo "$s / $p" | bc -l)")
    done
    printf '%-10s %5s %9s %9s %7.2f %5.2f..%-5.2f\n' "$platform" "$ratio" \
        "$(printf '%s\n' "${ss[@]}" | median)" "$(printf '%s\n' "${ps[@]}" | median)" \
        "$(printf '%s\n' "${rs[@]}" | median)" "$(printf '%s\n' "${rs[@]}" | sort -g | head -n 1)" \
        "$(printf '%s\n' "${rs[@]}" | sort -g | tail -n 1)"
}

echo "$(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg); $runs pairs a row; ms"
printf '%-10s %5s %9s %9s %7s %12s\n' platform scale skinned plain ratio range
row offscreen 1
row offscreen 2
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$work/display")"
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    row xcb 1
    row xcb 2
else
    echo "xcb: skipped (Xvfb and openbox are not both installed)"
fi
echo "target: skinned at most 1.1 x plain in every row"
