#!/usr/bin/env bash
# Runs the checks of .clang-tidy over the sources of a build folder's compile database.
# By default only the Qt-free libraries and programs (base/, generator/, cli/), which
# take about a minute; `all` adds skin/, app/, tools/, tests/ and bench/ (much longer,
# Qt's headers are parsed for every file). `headers` checks every header of skin/ and
# app/ in one translation unit: Qt is parsed once, and the names the two declare (and
# the code written in their headers) are checked in seconds; CI runs it beside the
# default. `names` runs the naming check alone over the sources of skin/, app/ and tools/
# (a minute and a half on two cores, where every check takes three times as long); CI
# runs it too, so that the whole window follows the naming rule. Findings in the tree's
# headers are reported (HeaderFilterRegex).
#   tools/check-tidy.sh [build folder, default build] [all|headers|names]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
folders='base/|generator/|cli/'
[ "${2:-}" = all ] && folders='base/|generator/|cli/|skin/|app/|tools/|tests/|bench/'
checks=()
if [ "${2:-}" = names ]; then
    folders='skin/|app/|tools/'
    checks=(--checks='-*,readability-identifier-naming')
fi
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 1; }
if [ "${2:-}" = headers ]; then
    # One file including every header of skin/ and app/ as the tree names them, compiled
    # as app/ is (its include paths reach both), in a folder of its own under the build.
    unit=$build/tidy-headers
    mkdir -p "$unit"
    python3 - "$build/compile_commands.json" "$PWD" "$unit" <<'PY'
import glob, json, os, re, shlex, sys
database, root, unit = sys.argv[1:]
entry = next(e for e in json.load(open(database)) if e["file"] == root + "/app/tform1.cpp")
lines = []
for header in sorted(glob.glob(root + "/skin/*/*.h")):
    if "/fuzz/" not in header:
        lines.append('#include "%s"' % os.path.relpath(header, root + "/skin"))
for header in sorted(glob.glob(root + "/app/*.h")):
    lines.append('#include "%s"' % os.path.basename(header))
source = unit + "/headers.cpp"
with open(source, "w") as out:
    out.write("\n".join(lines) + "\n")
# Without the compiler's precompiled header, which is not clang's.
arguments = shlex.split(re.sub(r" -Winvalid-pch -include \S+cmake_pch\.hxx", "", entry["command"]))
arguments[-1] = source
with open(unit + "/compile_commands.json", "w") as out:
    json.dump([{"directory": entry["directory"], "arguments": arguments, "file": source}], out)
PY
    clang-tidy -p "$unit" --quiet "$unit/headers.cpp" 2>/dev/null
    echo "clang-tidy: $(grep -c '#include' "$unit/headers.cpp") headers of skin/ and app/ clean"
    exit 0
fi
# The compiler's precompiled headers are not clang's: clang-tidy reads a copy of the
# compile database without them, each file parsing its own includes.
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
files=$(python3 - "$build/compile_commands.json" "$PWD" "$folders" "$database" <<'PY'
import json, re, sys
root = sys.argv[2] + "/"
pattern = re.compile("^(" + sys.argv[3] + ")")
entries = json.load(open(sys.argv[1]))
pch = re.compile(r" -Winvalid-pch -include \S+cmake_pch\.hxx")
for entry in entries:
    entry["command"] = pch.sub("", entry["command"])
    name = entry["file"]
    if name.startswith(root) and pattern.match(name[len(root):]) and "/fuzz/" not in name:
        print(name)
json.dump(entries, open(sys.argv[4] + "/compile_commands.json", "w"))
PY
)
files=$(sort -u <<<"$files")
[ -n "$files" ] || { echo "no sources to check" >&2; exit 1; }
# --quiet keeps only the findings; a finding is an error (WarningsAsErrors in .clang-tidy).
xargs -P "$(nproc)" -n 4 clang-tidy -p "$database" --quiet "${checks[@]}" <<<"$files" 2>/dev/null
echo "clang-tidy: $(wc -l <<<"$files") files clean${checks:+ of the naming check}"
