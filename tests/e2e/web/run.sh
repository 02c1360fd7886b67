#!/usr/bin/env bash
# The browser build's end-to-end tests: builds the web version, serves it on a free loopback
# port, runs the tests in headless Chromium with node's test runner, and stops the server.
#   tests/e2e/web/run.sh                       build, serve, test
#   MOWFORGE_WEB_SKIP_BUILD=1 …                use the site already in build/web/site
#   MOWFORGE_UPDATE_DOCS_SCREENSHOT=1 …        also copy the phone screenshot to docs/phone.png
# Artefacts (the phone screenshot, the figures) go to tests/e2e/artifacts/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"

MOWFORGE_SETUP_WEB=1 "$root/scripts/setup"
if [ "${MOWFORGE_WEB_SKIP_BUILD:-0}" != 1 ]; then
  "$root/scripts/build-web" >&2
fi
site="$root/build/web/site"
[ -f "$site/mowforge.wasm" ] || { echo "run.sh: no browser build in $site" >&2; exit 1; }

# playwright-core from the lock file, installed again when the lock names another release than the
# one in node_modules; it never downloads a browser (the system's chromium runs).
locked="$(cd "$here" && node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')"
installed="$(cd "$here" && node -p 'require("./node_modules/playwright-core/package.json").version' 2>/dev/null || true)"
if [ "$installed" != "$locked" ]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
fi

log="$(mktemp)"
node "$root/scripts/serve-web.mjs" --root "$site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 1 100); do
  url="$(sed -n 's/^mowforge: \(http:[^ ]*\)$/\1/p' "$log")"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "run.sh: the server did not start" >&2; cat "$log" >&2; exit 1; }
echo "run.sh: testing $url with node $(node --version)" >&2

mkdir -p "$root/tests/e2e/artifacts"
cd "$here"
# One file at a time: each runs its own Chromium, and two cores are enough for one. The limits
# are in the files (per test), which works with every node from Debian 12's 18 on. Every file
# runs even when an earlier one fails; the run fails if any did.
failed=()
for file in server.test.mjs icons.test.mjs page.test.mjs download.test.mjs game.test.mjs sound.test.mjs landscape.test.mjs store.test.mjs copy.test.mjs determinism.test.mjs; do
  MOWFORGE_WEB_URL="$url" node --test "$file" || failed+=("$file")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run.sh: failed: ${failed[*]}" >&2
  exit 1
fi

if [ "${MOWFORGE_UPDATE_DOCS_SCREENSHOT:-0}" = 1 ]; then
  cp "$root/tests/e2e/artifacts/small-phone.png" "$root/docs/phone.png"
fi
