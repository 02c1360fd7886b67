#!/usr/bin/env bash
# Makes the browser build's manifest screenshots (apps/web/screenshots/) with the game's own
# screenshot command: the desktop build rendering off-screen on a fresh store, at a phone's
# portrait proportions. Run by hand after a change to how the game looks, then commit them.
#   tools/make-screenshots.sh            (needs build/release, e.g. from ./play or ./run-tests)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/release/apps/desktop/mowforge"
out="$root/apps/web/screenshots"
[ -x "$game" ] || { echo "make-screenshots: build the desktop game first ($game)" >&2; exit 1; }
mkdir -p "$out"
# 405 x 878: a 412 px wide phone's view, within what install dialogs show (320 to 3840 pixels).
"$game" --assets "$root/assets" --memory --size 405x878 --frames 150 --screenshot "$out/arriving.png"
"$game" --assets "$root/assets" --memory --size 405x878 --frames 2400 --screenshot "$out/mowing.png"
