// By hand, not a test: how the game starts on a slow phone, in headless Chromium with the CPU slowed
// down and a slow 4G network (a mobile audit's usual settings), for docs/performance.md.
//   node tests/e2e/web/start-audit.mjs [SITE_DIR] [--runs N] [--cpu RATE]
// Prints, per run and as medians: the main thread's long tasks (over 50 ms) of the start, from the
// navigation to the first frame drawn, the total blocking time of the start (each long task's time
// past 50 ms, from the first paint on), the first frame's time, and every file fetched more than
// once. The frames of play that follow are counted apart: drawn by Chromium's software renderer
// here, they say little of a phone's GPU.
import path from "node:path";

import { ROOT, launch, phoneContext, waitForFirstFrame, watchedPage } from "./phone.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const [, value] = args.splice(i, 2);
  return value;
};
const runs = Number(option("--runs", 3));
const cpuRate = Number(option("--cpu", 4));
const site = path.resolve(args[0] || path.join(ROOT, "build/web/site"));

// Slow 4G as mobile audits define it: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 };
const BLOCKING_MS = 50;

// Runs in the page before its own scripts: the long tasks and the first paint, as the page sees them.
function observeStart() {
  window.__audit = { longTasks: [], firstPaint: null };
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__audit.longTasks.push({ start: e.startTime, duration: e.duration });
  }).observe({ type: "longtask", buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      if (e.name === "first-contentful-paint") window.__audit.firstPaint = e.startTime;
  }).observe({ type: "paint", buffered: true });
}

async function auditOnce(browser, url) {
  const context = await phoneContext(browser);
  try {
    await context.addInitScript(observeStart);
    const page = await watchedPage(context);
    const fetched = new Map();
    page.on("request", (r) => {
      const name = new URL(r.url()).pathname;
      fetched.set(name, (fetched.get(name) || 0) + 1);
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpuRate });
    await page.goto(url);
    await waitForFirstFrame(page, 300000);
    await page.waitForTimeout(2000 * cpuRate);
    const audit = await page.evaluate(() => ({ ...window.__audit, firstFrameMs: window.mowforge.firstFrameMs }));
    // The start ends with the first frame drawn; the frames of play come after it.
    const from = audit.firstPaint ?? 0;
    const start = audit.longTasks.filter((t) => t.start < audit.firstFrameMs);
    const blocking = start
      .filter((t) => t.start + t.duration > from)
      .reduce((sum, t) => sum + Math.max(0, t.duration - BLOCKING_MS), 0);
    const later = audit.longTasks.length - start.length;
    const twice = [...fetched].filter(([, n]) => n > 1).map(([name, n]) => `${name} ×${n}`);
    return { ...audit, longTasks: start, later, blocking, twice };
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const { startServer } = await import(path.join(ROOT, "scripts/serve-web.mjs"));
const server = await startServer({ root: site, port: 0 });
const browser = await launch();
try {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const results = [];
  for (let run = 1; run <= runs; ++run) {
    const r = await auditOnce(browser, url);
    results.push(r);
    const tasks = r.longTasks.map((t) => `${t.duration.toFixed(0)}@${t.start.toFixed(0)}`).join(" ");
    console.log(
      `run ${run}: longest task ${Math.max(0, ...r.longTasks.map((t) => t.duration)).toFixed(0)} ms, ` +
        `total blocking ${r.blocking.toFixed(0)} ms, first paint ${r.firstPaint?.toFixed(0)} ms, ` +
        `first frame ${r.firstFrameMs?.toFixed(0)} ms; long tasks (ms@ms): ${tasks || "none"}, ` +
        `then ${r.later} in the frames after; ` +
        `fetched more than once: ${r.twice.join(", ") || "none"}`,
    );
  }
  const longest = results.map((r) => Math.max(0, ...r.longTasks.map((t) => t.duration)));
  console.log(
    `${site} at ${cpuRate}x CPU, slow 4G, medians of ${runs}: longest task ${median(longest).toFixed(0)} ms, ` +
      `total blocking ${median(results.map((r) => r.blocking)).toFixed(0)} ms, ` +
      `first frame ${median(results.map((r) => r.firstFrameMs ?? 0)).toFixed(0)} ms`,
  );
} finally {
  await browser.close();
  server.close();
}
