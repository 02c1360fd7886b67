// By hand, not a test: the frame rate of a browser build on the Pixel 7 profile in headless
// Chromium (software WebGL), for comparing builds on this machine (docs/performance.md).
//   node tests/e2e/web/frame-rate.mjs SITE_DIR [SECONDS]
// Prints the frames drawn per second over SECONDS (default 10) after the first frame, the
// canvas's size in pixels, and the time of 300 state queries: work in the module alone (no GL),
// for comparing the module's optimisation levels where the software renderer's cost hides them.
import path from "node:path";

import { ROOT, launch, phoneContext, waitForFirstFrame, watchedPage } from "./phone.mjs";

const { startServer } = await import(path.join(ROOT, "scripts/serve-web.mjs"));
const site = path.resolve(process.argv[2] || path.join(ROOT, "build/web/site"));
const seconds = Number(process.argv[3] || 10);

const server = await startServer({ root: site, port: 0 });
const browser = await launch();
try {
  const context = await phoneContext(browser);
  const page = await watchedPage(context);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await waitForFirstFrame(page, 120000);
  await page.waitForTimeout(2000); // past the start-up frames
  const first = await page.evaluate(() => window.mowforge.frames());
  await page.waitForTimeout(seconds * 1000);
  const last = await page.evaluate(() => window.mowforge.frames());
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const stateMs = await page.evaluate(() => {
    const start = performance.now();
    for (let i = 0; i < 300; ++i) window.mowforge.state();
    return performance.now() - start;
  });
  console.log(
    `${site}: ${((last - first) / seconds).toFixed(2)} frames/s, canvas ${canvas[0]} x ${canvas[1]}, ` +
      `300 states ${stateMs.toFixed(0)} ms`,
  );
} finally {
  await browser.close();
  server.close();
}
