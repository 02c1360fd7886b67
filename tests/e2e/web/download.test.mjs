// What a phone downloads: a first visit's bytes, every file once (the service worker installs
// from what the page fetched), compressed; and a failed download that says so and offers Retry.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { ARTIFACTS, IN_BROWSER, ROOT, launchPhone, waitForFirstFrame } from "./phone.mjs";

const { startServer } = await import(path.join(ROOT, "scripts/serve-web.mjs"));

/** Everything a first visit may transfer, the service worker's install included. */
const FIRST_VISIT_BUDGET = 450 * 1024;

const { withPhone } = launchPhone();
let server, base;
before(async () => {
  // A server of our own, so its count holds this file's visits only.
  server = await startServer({ root: path.join(ROOT, "build/web/site"), port: 0 });
  base = `http://127.0.0.1:${server.address().port}/`;
}, IN_BROWSER);
after(async () => {
  server?.close();
}, IN_BROWSER);

describe("the download", () => {
  test("a first visit transfers at most 450 KB, each file once, the offline copy included", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      const before = server.sent.bytes;
      server.sent.requests = {};
      await page.goto(base);
      await waitForFirstFrame(page);
      assert.equal(await page.evaluate(() => window.mowforge.offlineReady), true, "installed for offline play");
      const bytes = server.sent.bytes - before;
      const requests = { ...server.sent.requests };
      writeFileSync(
        path.join(ARTIFACTS, "first-visit.json"),
        JSON.stringify({ bytes, requests }, null, 2) + "\n",
      );
      console.log(`first visit: ${bytes} bytes, requests ${JSON.stringify(requests)}`);
      for (const file of ["/mowforge.js", "/mowforge.wasm", "/mowforge.data", "/icons/icon-192.png"])
        assert.ok(requests[file] >= 1, `${file} fetched: ${JSON.stringify(requests)}`);
      for (const [file, times] of Object.entries(requests))
        assert.equal(times, 1, `${file} fetched once: ${JSON.stringify(requests)}`);
      assert.ok(bytes <= FIRST_VISIT_BUDGET, `${bytes} bytes > ${FIRST_VISIT_BUDGET}`);
      assert.deepEqual(page.errors, []);
    });
  });

  for (const file of ["mowforge.wasm", "mowforge.data"]) {
    test(`when ${file} fails to download the page says so and Retry starts the game`, IN_BROWSER, async () => {
      await withPhone(async (context, page) => {
        const cut = (route) => route.abort();
        await page.route(`**/${file}`, cut);
        await page.goto(base);
        await page.waitForFunction(() => window.mowforge.downloadFailed === true, null, { timeout: 60000 });
        const shown = await page.evaluate(() => ({
          status: document.getElementById("status").textContent,
          retry: getComputedStyle(document.getElementById("retry")).display,
          ready: window.mowforge.ready,
        }));
        assert.match(shown.status, /could not be downloaded/);
        assert.notEqual(shown.retry, "none", "a Retry button");
        assert.equal(shown.ready, false);

        await page.unroute(`**/${file}`, cut);
        await page.click("#retry");
        await waitForFirstFrame(page);
        const after = await page.evaluate(() => ({
          retry: getComputedStyle(document.getElementById("retry")).display,
          status: document.getElementById("status").textContent,
        }));
        assert.deepEqual(after, { retry: "none", status: "" });
        // The failed request itself is the only console error.
        assert.ok(page.errors.every((e) => e.includes("Failed to load resource") || e.includes("download failed")), page.errors.join("\n"));
      });
    });
  }
});
