#!/usr/bin/env bash
# Checks the includes of the tree against the README's layers and its include convention.
#
# Convention: a quoted include names the header by its path from the include root it
# lies under (`#include "look/skinlook.h"` under skin/, `#include "frame.h"` under
# generator/, `#include "tempdir.h"` under tests/lib/), never with `../`; a program's or
# a test's own header beside it, by its file name (`#include "fakes.h"`). Each header is
# placed by that path, so two headers of the same file name in different folders are
# never taken for one another.
#
# Layers: base/ includes nothing of ours; generator/ only base/; cli/ generator/ and
# base/; skin/ only base/, and inside it catalogue < drawing < theme < look < controls <
# chrome, each folder including only itself and the folders before it; app/ generator/,
# skin/ and base/ (app/ and cli/ never include each other); tools/ skin/ and base/. No
# folder reaches itself again through others (no circle).
#   tools/check-layers.sh [--print]   (--print lists every arrow between folders)
set -euo pipefail
cd "$(dirname "$0")/.."

python3 - "${1:-}" <<'PY'
import os, re, sys

# Include roots, as the build's include paths give them.
roots = ["base", "generator", "cli", "app", "skin", "tests/lib"]
# Folders whose files are checked, and the order of the skin's own folders.
checked = ["base", "generator", "cli", "app", "skin", "tools", "tests", "bench"]
skin_order = ["catalogue", "drawing", "theme", "look", "controls", "chrome"]
# What each product folder may include besides itself (tests/ and bench/ may include any).
allowed = {
    "base": set(),
    "generator": {"base"},
    "cli": {"generator", "base"},
    "skin": {"base"},
    "app": {"generator", "skin", "base"},
    "tools": {"skin", "base"},
}
# Made by the build (moc, the version header), not found in the tree.
generated = re.compile(r"^(moc_.*\.cpp|.*\.moc|version\.h|ui_.*\.h)$")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def area(path):
    """The layer a file of the tree belongs to: 'skin/look', 'base', 'app', ..."""
    parts = path.split("/")
    if parts[0] == "skin" and len(parts) > 2 and parts[1] in skin_order:
        return "skin/" + parts[1]
    return parts[0]


def root_of(path):
    for root in sorted(roots, key=len, reverse=True):
        if path.startswith(root + "/"):
            return root
    return None


def resolve(including, name):
    """The file an include names, as the compiler finds it: beside the including file
    first, then under each include root."""
    here = os.path.dirname(including)
    for base in [here] + roots:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def allowed_arrow(a, b):
    if a == b or a.split("/")[0] in ("tests", "bench"):
        return True
    if a.startswith("skin/") and b.startswith("skin/"):
        return skin_order.index(b[5:]) <= skin_order.index(a[5:])
    top_a, top_b = a.split("/")[0], b.split("/")[0]
    if top_a == "skin" and top_b == "skin":
        return a == "skin" or b == "skin/catalogue"
    return top_b in allowed.get(top_a, set())


bad, edges = [], {}
for top in checked:
    for dirpath, _, files in os.walk(top):
        if "/fuzz" in dirpath:
            continue
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, f)
            text = open(path, encoding="utf-8", errors="replace").read()
            for name in include.findall(text):
                target = resolve(path, name)
                if target is None:
                    if not generated.match(os.path.basename(name)):
                        bad.append(f"{path}: \"{name}\" is no file of the tree")
                    continue
                root = root_of(target)
                if root:
                    expected = os.path.relpath(target, root)
                elif os.path.dirname(target) == os.path.dirname(path):
                    expected = os.path.basename(target)  # a program's or test's own header
                else:
                    expected = None
                if expected is None:
                    bad.append(f"{path}: \"{name}\" lies under no include root")
                elif name != expected:
                    bad.append(f"{path}: \"{name}\" is written \"{expected}\"")
                a, b = area(path), area(target)
                if a != b:
                    edges.setdefault(a, {}).setdefault(b, set()).add(f)
                if not allowed_arrow(a, b):
                    bad.append(f"{path} includes {target}: {a} may not include {b}")

if sys.argv[1] == "--print":
    for a in sorted(edges):
        for b in sorted(edges[a]):
            print(f"{a} -> {b}  ({', '.join(sorted(edges[a][b]))})")


def reach(start):
    seen, todo = set(), [start]
    while todo:
        for nxt in edges.get(todo.pop(), {}):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


for a in sorted(edges):
    if a in reach(a):
        back = [b for b in edges[a] if a in reach(b)]
        bad.append(f"{a} is in a circle through {', '.join(sorted(back))}")
if bad:
    print("\n".join(bad), file=sys.stderr)
    sys.exit(1)
print(f"layers: {sum(len(v) for v in edges.values())} arrows between folders, "
      "in the README's order, one include convention")
PY
