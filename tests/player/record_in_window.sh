#!/usr/bin/env bash
# Opens the showcase in a real window on a private X server, clicks its first
# menu button with xdotool while --record runs, then replays the recording
# headless and checks the same button is tapped again.
set -euo pipefail
PLAYER="$1"; GAME="$2"; OUT="$3"
mkdir -p "$OUT"
rec="$OUT/recorded.timeline"
rm -f "$rec"

for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISP=":$n"; break; fi
done
Xvfb "$DISP" -screen 0 1280x800x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
export DISPLAY="$DISP" SDL_AUDIODRIVER=dummy

"$PLAYER" --plain-scripts --frames 300 --record "$rec" --writable "$OUT/writable" "$GAME" >"$OUT/window.log" 2>&1 &
PID=$!
win=$(timeout 20 xdotool search --sync --name "elf-player" | head -1)
sleep 1
xdotool mousemove --window "$win" 350 310 mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 1.2
xdotool key --window "$win" Escape
wait $PID || { echo "window run failed"; cat "$OUT/window.log"; exit 1; }

grep -q "\[showcase\] tapped" "$OUT/window.log" || { echo "the click did not reach the game"; cat "$OUT/window.log"; exit 1; }
grep -Eq "^[0-9]+ touch began 0 350 310$" "$rec" || { echo "no touch began recorded"; cat "$rec"; exit 1; }
grep -Eq "^[0-9]+ touch ended 0 350 310$" "$rec" || { echo "no touch ended recorded"; cat "$rec"; exit 1; }
grep -Eq "^[0-9]+ key back$" "$rec" || { echo "no key back recorded"; cat "$rec"; exit 1; }
grep -q "\[showcase\] back key" "$OUT/window.log" || { echo "the back key did not reach the game"; exit 1; }

unset DISPLAY
"$PLAYER" --headless --plain-scripts --frames 240 --input "$rec" --writable "$OUT/writable" "$GAME" >"$OUT/replay.log" 2>&1
grep -q "\[showcase\] tapped" "$OUT/replay.log" || { echo "the replay did not tap"; cat "$rec"; exit 1; }
grep -q "\[showcase\] back key" "$OUT/replay.log" || { echo "the replay did not press back"; cat "$rec"; exit 1; }
echo "recorded and replayed: $(grep -c touch "$rec") touch events and $(grep -c "key back" "$rec") back key"
