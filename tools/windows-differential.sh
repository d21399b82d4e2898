#!/usr/bin/env bash
# The Windows build against the Linux build: a few hundred random jobs of all eight
# pages (valid ones, faulty ones, jobs held against each other), one-page runs of each
# page, standard output, a dry run and a plan, and every job file in the tree
# (examples/, the fuzz corpus). Each case runs in a folder of its own twice, once per
# build; the exit statuses, standard output (byte for byte), standard error (line ends
# aside: the .exe ends its messages with CR LF) and every file written must match.
#   tools/windows-differential.sh LINUX_GEN WINDOWS_EXE [SEED]
# Runs the .exe with Wine: a private WINEPREFIX in the work folder unless WINEPREFIX is
# set, and a wineserver that this script stops when it started it. Each case is one
# start of the .exe (about a third of a second once the server runs), so the random
# jobs go through job files, thirty to a file.
set -euo pipefail

gen=$(realpath "$1")
exe=$(realpath "$2")
seed=${3:-${SEED:-$RANDOM}}
here=$(cd "$(dirname "$0")/.." && pwd)
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d "${TMPDIR:-/tmp}/zd7240-diff-XXXXXX")
own_server=0
cleanup() {
    if [ "$own_server" = 1 ]; then
        "$wineserver" -k 2>/dev/null || true
        "$wineserver" -w 2>/dev/null || true
    fi
    [ -n "${KEEP:-}" ] && echo "kept: $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/wine"
    own_server=1
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" 
# The prefix is made by the first start (a few seconds, with messages of its own);
# then a persistent server, so that each start of the cases costs little.
if [ "$own_server" = 1 ]; then
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p 60
fi
"$wine" "$exe" --version >/dev/null 2>&1

cases="$work/cases"
mkdir -p "$cases"
echo "differential: seed $seed (SEED=$seed reproduces it)"

# The cases: a folder each under $cases with the files it starts with and "args", one
# argument per line.
"$gen" --list | cut -f1 >"$work/pages"
for page in $(cat "$work/pages"); do
    "$gen" "$page" --list | tail -n +3 | cut -f1,6 >"$work/fields-$page"
done
python3 - "$work" "$cases" "$seed" "$here" <<'PY'
import json, os, random, shutil, sys
work, cases, seed, here = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
rng = random.Random(seed)
pages = open(os.path.join(work, "pages")).read().split()
fields = {}
for page in pages:
    keys = []
    for line in open(os.path.join(work, "fields-" + page)):
        key, *rest = line.rstrip("\n").split("\t")
        if rest and "computed" in rest[0]:
            continue  # the End field cannot be set
        keys.append(key)
    fields[page] = keys

def value(page, key, chosen):
    """A value the device could take, in small ranges so that scripts stay small."""
    if key.endswith("card-type"):
        # The Ces pages' box holds Ces-uni and Ces-udt; the others Optic and Ima.
        return rng.choice([0, 1, "Ces-uni", "ces-udt"] if "ces" in page else [0, 1, "Optic", "ima"])
    if key.endswith("board"):
        if key == "end-board":
            return str(int(chosen.get("start-board", "0")) + rng.randint(0, 1))
        return str(rng.randint(0, 2))
    if key.endswith("slot"):
        return str(rng.choice([0, 1, 2, 3, 4, 5, 6, 9, 10, 15, 7, 8]))
    if key == "port-number":
        return str(rng.randint(1, 48))
    if key.endswith("port"):
        return str(rng.randint(0, 3))
    if key.endswith("vpi"):
        return str(rng.choice([0, 1, 8, 255, rng.randint(0, 300)]))
    if key.endswith("end-vlan"):
        return str(int(chosen.get("start-vlan", "1")) + rng.randint(-2, 200))
    if key.endswith("vlan"):
        return str(rng.randint(1, 4094))
    if key.endswith("end-vci"):
        start = next((v for k, v in chosen.items() if k.endswith("start-vci")), "32")
        return str(int(start) + rng.randint(-1, 200))
    if key.endswith("vci"):
        return str(rng.choice([32, 35, 40, 100, rng.randint(0, 65535)]))
    if "cttr" in key or "upc" in key or "pcr" in key or "scr" in key or "mbs" in key:
        return rng.choice(["1", "0", "000", "7", "10", str(rng.randint(0, 999))])
    return str(rng.randint(0, 100))

FAULTS = ["", "x1", " 7", "-5", "99999999999", "3.0", "\u00e9"]

def job(page, faulty):
    chosen = {}
    for key in fields[page]:
        chosen[key] = value(page, key, chosen)
    if faulty:
        settable = [k for k in fields[page] if not k.endswith("card-type")]
        chosen[rng.choice(settable)] = rng.choice(FAULTS)
    return chosen

def case(name, args, files=None):
    folder = os.path.join(cases, name)
    os.makedirs(folder)
    for file, text in (files or {}).items():
        with open(os.path.join(folder, file), "wb") as out:
            out.write(text if isinstance(text, bytes) else text.encode())
    with open(os.path.join(folder, "args"), "w") as out:
        out.write("\n".join(args) + "\n")

def jobfile(jobs):
    return json.dumps({"version": 1, "jobs": jobs}, indent=1, ensure_ascii=False)

# 300 random jobs: 240 valid ones, thirty to a file, with the cross-job check off (random
# ranges meet); every tenth writes a shared file. 60 faulty ones in one file, whose
# refusal lists them all. 30 more valid ones with the check on.
n = 0
for f in range(8):
    jobs = []
    for _ in range(30):
        page = pages[n % len(pages)]
        out = "shared.txt" if n % 10 == 0 else f"job-{n}-{page}.txt"
        jobs.append({"page": page, "fields": job(page, False), "output": out})
        n += 1
    case(f"jobs-{f}", ["--job", "jobs.json", "--no-check"], {"jobs.json": jobfile(jobs)})
    if f == 0:
        case("jobs-0-dry-run", ["--job", "jobs.json", "--no-check", "--dry-run"],
             {"jobs.json": jobfile(jobs)})
        case("jobs-0-plan", ["--job", "jobs.json", "--no-check", "--report", "-"],
             {"jobs.json": jobfile(jobs)})
faulty = [{"page": pages[i % 8], "fields": job(pages[i % 8], True), "output": f"bad-{i}.txt"}
          for i in range(60)]
case("jobs-faulty", ["--job", "jobs.json", "--no-check"], {"jobs.json": jobfile(faulty)})
checked = [{"page": pages[i % 8], "fields": job(pages[i % 8], False), "output": f"c-{i}.txt"}
           for i in range(30)]
case("jobs-checked", ["--job", "jobs.json"], {"jobs.json": jobfile(checked)})

# One page on the command line: a valid run and a faulty one per page, standard output,
# a dry run.
def assignments(chosen):
    return [f"{k}={v}" for k, v in chosen.items()]
for page in pages:
    case(f"page-{page}", [page] + assignments(job(page, False)) + ["-o", "out.txt"])
    case(f"page-{page}-faulty", [page] + assignments(job(page, True)) + ["-o", "out.txt"])
case("stdout", ["lan-mmx"] + assignments(job("lan-mmx", False)) + ["-o", "-"])
case("stdout-adsl", ["adsl-mmx"] + assignments(job("adsl-mmx", False)) + ["-o", "-"])
case("dry-run", ["adsl-ces"] + assignments(job("adsl-ces", False)) + ["--dry-run"])
case("unchanged", ["lan-ces"] + assignments(job("lan-ces", False)) + ["-o", "same.txt"])

# Every job file in the tree, as it is.
examples = [os.path.join(here, "examples", f) for f in sorted(os.listdir(os.path.join(here, "examples")))]
corpus_dir = os.path.join(here, "cli", "fuzz", "corpus", "jobfile_fuzz")
examples += [os.path.join(corpus_dir, f) for f in sorted(os.listdir(corpus_dir))]
for path in examples:
    name = os.path.basename(path)
    case("file-" + name, ["--job", name], {name: open(path, "rb").read()})
PY

# A case whose output is replaced by the same bytes: both builds start from the Linux
# build's script, which the .exe must leave as it is ("unchanged").
(cd "$cases/unchanged" && mapfile -t args <args && "$gen" "${args[@]}" >/dev/null 2>&1) || true

run_all() { # BUILD-NAME COMMAND...
    local side=$1
    shift
    cp -r "$cases" "$work/$side"
    for dir in "$work/$side"/*/; do
        local name
        name=$(basename "$dir")
        mapfile -t args <"$dir/args"
        rm "$dir/args"
        local status=0
        (cd "$dir" && "$@" "${args[@]}" >"../$name.out" 2>"../$name.err") || status=$?
        echo "$status" >"$work/$side/$name.status"
        tr -d '\r' <"$work/$side/$name.err" >"$work/$side/$name.err.txt"
        rm "$work/$side/$name.err"
    done
}
start=$EPOCHREALTIME
run_all linux "$gen"
linux_done=$EPOCHREALTIME
run_all windows "$wine" "$exe"
end=$EPOCHREALTIME

count=$(find "$cases" -mindepth 1 -maxdepth 1 -type d | wc -l)
jobs_run=$(grep -o '"page"' -r "$cases" | wc -l)
files=$(find "$work/linux" -type f | wc -l)
if ! diff -r "$work/linux" "$work/windows" >"$work/diff.txt"; then
    echo "differential: the Windows build differs from the Linux build (seed $seed):" >&2
    head -n 60 "$work/diff.txt" >&2
    exit 1
fi
statuses=$(cat "$work"/linux/*.status | sort | uniq -c | awk '{printf "%s%s x%s", sep, $2, $1; sep=", "}')
printf 'differential: %d cases (%d jobs), %d files, exit statuses and bytes equal (statuses: %s)\n' \
    "$count" "$jobs_run" "$files" "$statuses"
printf 'differential: Linux %.1f s, Windows under Wine %.1f s\n' \
    "$(echo "$linux_done - $start" | bc -l)" "$(echo "$end - $linux_done" | bc -l)"
