#!/usr/bin/env python3
"""Every example of docs/guide.md is quoted exactly from a file the showcase or a test runs,
and the release the guide builds (tests/tools/guide/release-run.sh) packs and runs."""
import os
import re
import subprocess
import sys

root, build = sys.argv[1:3]
guide_path = os.path.join(root, "docs", "guide.md")
failures = []

# Where quoted files may live: what the showcase runs, and the test suite's own scripts.
RUN_BY = ("samples/showcase/", "tests/tools/guide/", "tests/player/")

guide = open(guide_path, encoding="utf-8").read().split("\n")


def quoted_in(block, lines):
    """The block's lines are a run of the file's lines, all with the same indentation removed."""
    n = len(block)
    for start in range(0, len(lines) - n + 1):
        first = lines[start]
        indent = first[: len(first) - len(first.lstrip())]
        ok = True
        for b, f in zip(block, lines[start:start + n]):
            if b == "":
                ok = f.strip() == ""
            else:
                ok = f == indent + b
            if not ok:
                break
        if ok:
            return True
    return False


snippets = 0
i = 0
pending = None  # (file, guide line) of the last marker
while i < len(guide):
    line = guide[i]
    m = re.match(r"<!-- snippet: (\S+) -->$", line)
    if m:
        pending = (m.group(1), i + 1)
    elif line.startswith("```") and len(line) > 3:
        lang = line[3:].strip()
        j = i + 1
        while j < len(guide) and guide[j] != "```":
            j += 1
        block = guide[i + 1:j]
        if lang != "text":
            if pending is None:
                failures.append(f"guide.md:{i + 1}: a ```{lang} example without a snippet marker")
            else:
                path, at = pending
                full = os.path.join(root, path)
                if not path.startswith(RUN_BY):
                    failures.append(f"guide.md:{at}: {path} is not a file the showcase or a test runs")
                elif not os.path.isfile(full):
                    failures.append(f"guide.md:{at}: no file {path}")
                elif not block:
                    failures.append(f"guide.md:{i + 1}: empty example")
                elif not quoted_in(block, open(full, encoding="utf-8").read().split("\n")):
                    failures.append(f"guide.md:{i + 1}: the example is not quoted exactly from {path}")
                snippets += 1
        pending = None
        i = j
    i += 1

if snippets < 10:
    failures.append(f"only {snippets} checked examples in the guide")

# The sections a game author needs.
for heading in ["The game folder", "Boot and lifecycle", "Layout documents and the factory",
                "Controllers and navigation", "Touch nodes and decoders", "Actions and motion", "Text",
                "Networking", "Packing a release", "Running and recording"]:
    if f"## {heading}" not in guide:
        failures.append(f"no section '## {heading}'")

# The release the guide packs and runs.
env = dict(os.environ, BUILD=build, OUT=os.path.join(build, "guide-release"), SDL_AUDIODRIVER="dummy", DISPLAY="")
r = subprocess.run([os.path.join(root, "tests/tools/guide/release-run.sh")], cwd=root, env=env,
                   capture_output=True, text=True, timeout=240)
if r.returncode != 0:
    failures.append(f"release-run.sh failed ({r.returncode}): {r.stdout[-2000:]}{r.stderr[-2000:]}")
else:
    log = open(os.path.join(build, "guide-release", "run.log"), encoding="utf-8", errors="replace").read()
    if "[LUA ERROR]" in log:
        failures.append("the packed release logged a script error: " +
                        log[log.index("[LUA ERROR]"):][:400])
    if "load script/showcase/sprites.lua" not in log:
        failures.append("the timeline's tap did not open the sprites screen from the packed modules")
    if not os.path.isfile(os.path.join(build, "guide-release", "last.png")):
        failures.append("the packed release wrote no screenshot")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
