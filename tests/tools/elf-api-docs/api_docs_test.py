#!/usr/bin/env python3
"""The generated reference covers every bound class and constant, reads as Lua, and a package
the generator cannot read stops it with the file and line."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

tool, bindings, surface, out, luac = sys.argv[1:6]
failures = []


def check(cond, message):
    if not cond:
        failures.append(message)


def run(bdir, odir):
    headers = glob.glob(os.path.join(bdir, "*.h"))
    return subprocess.run([sys.executable, tool, bdir, odir] + headers, capture_output=True, text=True)


shutil.rmtree(out, ignore_errors=True)
r = run(bindings, out)
check(r.returncode == 0, f"generator failed on the real packages: {r.stderr}")
lua_text = "".join(open(f, encoding="utf-8").read() for f in glob.glob(os.path.join(out, "lua", "*.lua")))
md_text = "".join(open(f, encoding="utf-8").read() for f in glob.glob(os.path.join(out, "api", "*.md")))

# Every class a package declares has its annotation and its heading.
declared = set()
for pkg in glob.glob(os.path.join(bindings, "*.pkg")):
    for m in re.finditer(r"^\s*(?:class|struct)\s+(\w+)", open(pkg, encoding="utf-8").read(), re.M):
        declared.add(m.group(1))
for c in sorted(declared):
    check(re.search(rf"^---@class {c}\b", lua_text, re.M), f"no ---@class for {c}")
    check(re.search(rf"^## {c}\b", md_text, re.M), f"no page section for {c}")

# Constants carry the values scripts see.
surface_rows = [l.rstrip("\n").split("\t") for l in open(surface, encoding="utf-8") if not l.startswith("#")]
for kind, cls, name, extra in (row[:4] for row in surface_rows if len(row) >= 4):
    if kind == "constant" and cls == "_G":
        m = re.search(rf"^{name} = (\S+)", lua_text, re.M)
        check(m is not None, f"constant {name} missing")
        if m:
            check(int(m.group(1), 0) == int(extra, 0), f"constant {name} = {m.group(1)}, surface says {extra}")

# Overloads and defaults reach the annotations.
m = re.search(r"((?:---@.*\n)+)function ElfNode:addChild\(", lua_text)
check(m is not None and m.group(1).count("---@overload") == 2, "ElfNode:addChild should have two overloads")
check("---@class ElfNode : CCSprite" in lua_text, "ElfNode's base missing")

# The annotation files are valid Lua.
if luac:
    for f in glob.glob(os.path.join(out, "lua", "*.lua")):
        p = subprocess.run([luac, "-p", f], capture_output=True, text=True)
        check(p.returncode == 0, f"{f} is not valid Lua: {p.stderr}")

# How much of the script surface the packages bind so far (a figure, not a check).
surface_classes = {row[1] for row in surface_rows if len(row) >= 2 and row[0] == "class"}
missing = sorted(c for c in surface_classes if not re.search(rf"^---@class {c}\b", lua_text, re.M))
print(f"surface classes annotated: {len(surface_classes) - len(missing)} of {len(surface_classes)}")

# A broken package stops the generator with its file and line.
with tempfile.TemporaryDirectory() as bad:
    for root in ("engine.pkg", "elf.pkg", "Vesk.pkg"):
        open(os.path.join(bad, root), "w").write("// root\n")
    open(os.path.join(bad, "elf.pkg"), "w").write('$#include "x.h"\n$pfile "broken.pkg"\n')
    open(os.path.join(bad, "broken.pkg"), "w").write("class Broken {\n    void ok();\n    int (*what;\n};\n")
    r = run(bad, os.path.join(bad, "out"))
    check(r.returncode == 1, f"broken package: exit {r.returncode}, want 1")
    check("broken.pkg:3:" in r.stderr, f"broken package: no file and line in {r.stderr!r}")
    open(os.path.join(bad, "broken.pkg"), "w").write("class Open {\n    void ok();\n")
    r = run(bad, os.path.join(bad, "out"))
    check(r.returncode == 1 and "broken.pkg:1:" in r.stderr, f"unclosed class: {r.returncode} {r.stderr!r}")
    os.remove(os.path.join(bad, "broken.pkg"))
    r = run(bad, os.path.join(bad, "out"))
    check(r.returncode == 1 and "broken.pkg" in r.stderr, f"missing package: {r.returncode} {r.stderr!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
