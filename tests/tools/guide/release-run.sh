#!/usr/bin/env bash
# Packs the showcase as a release ships it, then runs the release headless
# through a recorded timeline. docs/guide.md quotes these lines; the test suite
# runs them (BUILD: the build folder, OUT: where the release goes).
set -euo pipefail
BUILD=${BUILD:-build}
OUT=${OUT:-$BUILD/guide-release}
rm -rf "$OUT" && mkdir -p "$OUT"

# A release: the game folder with its scripts packed (XXTEA + zip); the
# entry script stays as it is, everything it requires goes through the loader.
cp -r samples/showcase/. "$OUT"/
rm -rf "$OUT/script" && mkdir -p "$OUT/script"
"$BUILD"/tools/elf-pack samples/showcase/script "$OUT/script"
cp samples/showcase/script/Entries.lua "$OUT/script/Entries.lua"

# Headless, 90 frames, the taps of a recorded timeline, a screenshot at exit.
"$BUILD"/player/elf-player --headless --frames 90 --input tests/player/showcase_menu_tap.timeline \
  --log "$OUT/run.log" --screenshot "$OUT/last.png" "$OUT"
