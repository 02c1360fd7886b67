// Shared pieces of the browser tests: the system's headless Chromium (no browser download), a
// test file's browser and phone (launchPhone), a phone profile with touch and the phone's pixel
// ratio, finger gestures, and the page's `window.mowforge` state.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const ARTIFACTS = path.join(ROOT, "tests/e2e/artifacts");
export const URL_BASE = process.env.MOWFORGE_WEB_URL || "http://127.0.0.1:8080/";

/**
 * The limit of one browser test or hook: the page is drawn by a software renderer, so a slow or
 * busy machine takes minutes where a phone takes seconds.
 */
export const IN_BROWSER = { timeout: 240000 };

/** A Pixel 7: its CSS viewport, pixel ratio, touch screen and mobile layout. */
export const PIXEL_7 = {
  viewport: { width: 412, height: 915 },
  screen: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36",
};

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("no chromium on PATH (Debian's package: apt-get install chromium)");
}

/** Headless Chromium; `extraArgs` adds switches (e.g. a phone's autoplay rule). */
export async function launch(extraArgs = []) {
  const args = [
    ...extraArgs,
    // WebGL 2 without a GPU: ANGLE on SwiftShader, Chromium's software renderer.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
  ];
  // Chromium's sandbox cannot start as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

/**
 * A test file's browser: headless Chromium (with the switches `args`) launched before the file's
 * tests and closed after them. The returned object is filled in when the tests start: `browser`,
 * and `withPhone(fn)` / `withContext(options, fn)` for a fresh context per call (onPhone,
 * onContext). With `game: true` it also opens one phone on the game for the whole file, for
 * tests that build on each other: `context`, `page` and `isDemo` (the build has the stand-in
 * scene, not the game), handed to `onOpen(phone)` once the game runs; `initScript` runs in that
 * context before the page's own scripts. (A second `before` of the file's own may run alongside
 * this one, not after it.)
 */
export function launchPhone({ args = [], game = false, initScript, onOpen = () => {} } = {}) {
  const phone = {
    withPhone: (fn) => onPhone(phone.browser, fn),
    withContext: (options, fn) => onContext(phone.browser, options, fn),
  };
  before(async () => {
    phone.browser = await launch(args);
    if (!game) return;
    phone.context = await phoneContext(phone.browser);
    if (initScript) await phone.context.addInitScript(initScript);
    phone.page = await watchedPage(phone.context);
    await openGame(phone.page);
    phone.isDemo = !!(await state(phone.page)).demo;
    onOpen(phone);
  }, IN_BROWSER);
  after(async () => {
    await phone.context?.close();
    await phone.browser?.close();
  }, IN_BROWSER);
  return phone;
}

/** A phone context's options: the Pixel 7, with service workers. */
const PHONE_CONTEXT = { ...PIXEL_7, serviceWorkers: "allow" };

/** A fresh phone context (its own storage, caches and service workers). */
export async function phoneContext(browser) {
  return browser.newContext(PHONE_CONTEXT);
}

/** Runs `fn(context, page)` on a fresh phone context with a watched page, closed afterwards. */
export async function onPhone(browser, fn) {
  return onContext(browser, PHONE_CONTEXT, fn);
}

/** Runs `fn(context, page)` on a fresh context of `options` with a watched page, closed afterwards. */
export async function onContext(browser, options, fn) {
  const context = await browser.newContext(options);
  try {
    return await fn(context, await watchedPage(context));
  } finally {
    await context.close();
  }
}

/** A page that records console errors and uncaught exceptions in `page.errors`. */
export async function watchedPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.lines = []; // the whole console, for the message of a failed wait
  page.on("console", (m) => {
    page.lines.push(`${m.type()}: ${m.text()}`);
    // The browser's own favicon request for a non-page document (see seedSettings) is not the game's.
    if (m.type() === "error" && !(m.location()?.url || "").endsWith("/favicon.ico"))
      page.errors.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => page.errors.push(`page: ${e.message}`));
  return page;
}

/** Loads the game and waits for its first drawn frame; throws with the page's fatal message. */
export async function openGame(page, { timeout = 60000 } = {}) {
  await page.goto(URL_BASE);
  await waitForFirstFrame(page, timeout);
}

export async function waitForFirstFrame(page, timeout = 60000) {
  try {
    await page.waitForFunction(() => window.mowforge && (window.mowforge.ready || window.mowforge.fatal), null, {
      timeout,
    });
  } catch (e) {
    const status = await page.evaluate(() => document.getElementById("status")?.textContent).catch(() => "?");
    throw new Error(`no first frame (status "${status}"); console:\n${(page.lines || []).slice(-30).join("\n")}\n${e.message}`);
  }
  const fatal = await page.evaluate(() => window.mowforge.fatal);
  if (fatal) throw new Error(`the game did not start: ${fatal}`);
}

/** Sets settings in the page's storage, in the browser store's layout, before the game loads. */
export async function seedSettings(page, settings) {
  // Any page of the origin shares its localStorage; the icon does not start the game.
  await page.goto(new URL("icons/icon-192.png", URL_BASE).href);
  await page.evaluate((entries) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(entries)) {
      const stored = Number.isInteger(value) ? { i: value } : typeof value === "number" ? { f: value } : { t: value };
      localStorage.setItem("mowforge:" + key, JSON.stringify(stored));
    }
  }, settings);
}

export const state = (page) => page.evaluate(() => window.mowforge.state());

/** Polls `probe(state)` until it returns something truthy; returns it, or fails with the last state. */
export async function waitForState(page, probe, { timeout = 30000, what = "the expected state" } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    const got = probe(last);
    if (got) return got;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 2000)}`);
}

/** Where a named target is on screen, in CSS pixels; fails when the page does not know it. */
export async function pointOf(page, target) {
  const p = await page.evaluate((t) => window.mowforge.point(t), target);
  if (!p) throw new Error(`the page has no screen point for "${target}"`);
  return p;
}

export async function tap(page, target) {
  const p = typeof target === "string" ? await pointOf(page, target) : target;
  await page.touchscreen.tap(p.x, p.y);
}

/** A finger drag from one point to another through the DevTools protocol's touch events. */
export async function touchDrag(page, from, to, { steps = 12, stepMs = 35 } = {}) {
  const a = typeof from === "string" ? await pointOf(page, from) : from;
  const b = typeof to === "string" ? await pointOf(page, to) : to;
  const cdp = await page.context().newCDPSession(page);
  try {
    const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(a.x, a.y) });
    await page.waitForTimeout(stepMs * 2);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await cdp.send("Input.dispatchTouchEvent", {
        type: "touchMove",
        touchPoints: point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t),
      });
      await page.waitForTimeout(stepMs);
    }
    await page.waitForTimeout(stepMs * 2);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } finally {
    await cdp.detach();
  }
}

/** The phone's view at its full resolution, and `small-<name>` at CSS size (for the README). */
export async function screenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  const file = path.join(ARTIFACTS, name);
  await page.screenshot({ path: file });
  await page.screenshot({ path: path.join(ARTIFACTS, `small-${name}`), scale: "css" });
  return file;
}
