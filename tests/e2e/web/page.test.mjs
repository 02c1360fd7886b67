// The browser build as a phone sees it: the first frame, the screen at the phone's pixel ratio,
// a page a finger on the game does not scroll or zoom (the page itself may be zoomed), saves that outlive a reload, the manifest and its icons,
// and a second visit with the network cut, served by the service worker.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import {
  ARTIFACTS,
  IN_BROWSER,
  PIXEL_7,
  URL_BASE,
  launchPhone,
  openGame,
  screenshot,
  seedSettings,
  state,
  tap,
  touchDrag,
  waitForFirstFrame,
  waitForState,
} from "./phone.mjs";

const { withPhone } = launchPhone();

describe("the page on a phone", () => {
  test("draws its first frame at the phone's resolution with no console error", IN_BROWSER, async (t) => {
    await withPhone(async (context, page) => {
      await openGame(page);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
      });
      // The pixel ratio, at most 2 (WebCanvasConfig::maxPixelRatio): the Pixel 7's 2.625 draws at 2.
      const ratio = Math.min(PIXEL_7.deviceScaleFactor, 2);
      assert.deepEqual(canvas, {
        width: Math.round(PIXEL_7.viewport.width * ratio),
        height: Math.round(PIXEL_7.viewport.height * ratio),
        cssWidth: PIXEL_7.viewport.width,
        cssHeight: PIXEL_7.viewport.height,
      });

      // Figures of this run: time to the first frame from navigation, and frames per second.
      const firstFrameMs = await page.evaluate(() => window.mowforge.firstFrameMs);
      const f0 = await page.evaluate(() => [window.mowforge.frames(), performance.now()]);
      await page.waitForTimeout(3000);
      const f1 = await page.evaluate(() => [window.mowforge.frames(), performance.now()]);
      const fps = ((f1[0] - f0[0]) * 1000) / (f1[1] - f0[1]);
      assert.ok(fps > 1, `the game loop runs (${fps.toFixed(1)} frames per second)`);
      const s = await state(page);
      const errors = (s.log || []).filter((l) => l.startsWith("error: "));
      assert.deepEqual(page.errors, [], "no console error");
      assert.deepEqual(errors, [], "no error in the game's log");
      await screenshot(page, "phone.png");
      writeFileSync(
        path.join(ARTIFACTS, "figures.json"),
        JSON.stringify({ firstFrameMs: Math.round(firstFrameMs), fps: Number(fps.toFixed(1)), demo: !!s.demo }, null, 2),
      );
      t.diagnostic(`first frame ${Math.round(firstFrameMs)} ms after navigation, ${fps.toFixed(1)} fps`);
    });
  });

  test("a finger drag neither scrolls, zooms nor selects", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      await openGame(page);
      await touchDrag(page, { x: 200, y: 800 }, { x: 210, y: 100 });
      await touchDrag(page, { x: 50, y: 450 }, { x: 380, y: 460 });
      const view = await page.evaluate(() => ({
        scrollX: window.scrollX,
        scrollY: window.scrollY,
        scale: window.visualViewport.scale,
        selection: String(window.getSelection()),
        touchAction: getComputedStyle(document.getElementById("canvas")).touchAction,
        userSelect: getComputedStyle(document.body).userSelect,
      }));
      assert.deepEqual(view, { scrollX: 0, scrollY: 0, scale: 1, selection: "", touchAction: "none", userSelect: "none" });
      assert.deepEqual(page.errors, []);
    });
  });

  test("the page may be zoomed, says what it is, and a finger on the game still plays", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      await seedSettings(page, { Money: 100000000, buyTimes: 1 });
      await openGame(page);
      const page_ = await page.evaluate(() => ({
        viewport: document.querySelector('meta[name="viewport"]').content,
        description: document.querySelector('meta[name="description"]')?.content || "",
        title: document.title,
        pageTouch: getComputedStyle(document.body).touchAction,
        canvasTouch: getComputedStyle(document.getElementById("canvas")).touchAction,
      }));
      assert.doesNotMatch(page_.viewport, /user-scalable\s*=\s*(no|0)/, "zoom is not blocked");
      const maxScale = /maximum-scale\s*=\s*([\d.]+)/.exec(page_.viewport);
      assert.ok(!maxScale || Number(maxScale[1]) >= 5, `maximum-scale ${maxScale && maxScale[1]} allows zoom`);
      assert.equal(page_.pageTouch, "manipulation", "the page pans and pinch-zooms");
      assert.equal(page_.canvasTouch, "none", "a finger on the game is the game's");
      assert.match(page_.title, /^mowforge: .*mow.*merge/);
      assert.match(page_.description, /casual 3D game/);
      assert.ok(page_.description.length >= 50 && page_.description.length <= 300);
      // A touch on the canvas plays: the stand-in scene counts it, the game buys a part.
      const before = await state(page);
      if (before.demo) {
        await tap(page, "box");
        await waitForState(page, (s) => s.taps === before.taps + 1, { what: "the tap counted" });
      } else {
        await waitForState(page, (s) => s.buyShown && s.buyInteractable, { what: "the buy button" });
        await tap(page, "buy");
        await waitForState(page, (s) => s.buyTimes === before.buyTimes + 1, { what: "a part bought by a tap" });
      }
      assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, "the tap did not zoom");
      assert.deepEqual(page.errors, []);
    });
  });

  test("the stand-in scene counts taps in localStorage and a reload keeps them", IN_BROWSER, async (t) => {
    await withPhone(async (context, page) => {
      await openGame(page);
      if (!(await state(page)).demo) return t.skip("the game is in this build: its own tests cover saves");
      await tap(page, "box");
      await tap(page, "box");
      await waitForState(page, (s) => s.taps === 2, { what: "two taps" });
      // A drag is not a tap.
      await touchDrag(page, "box", { x: 20, y: 20 });
      await page.waitForTimeout(300);
      assert.equal((await state(page)).taps, 2);
      assert.equal(await page.evaluate(() => localStorage.getItem("mowforge:demoTaps")), '{"i":2}');
      await page.reload();
      await waitForFirstFrame(page);
      assert.equal((await state(page)).taps, 2);
      assert.deepEqual(page.errors, []);
    });
  });

  test("reads what was put in localStorage before it loaded", IN_BROWSER, async (t) => {
    await withPhone(async (context, page) => {
      await seedSettings(page, { demoTaps: 41, Money: 1234 });
      await openGame(page);
      const settings = await page.evaluate(() => window.mowforge.settings());
      // The game may have earned a little since it started; it never starts from less.
      assert.ok(settings.Money >= 1234, `Money ${settings.Money}`);
      if ((await state(page)).demo) assert.equal((await state(page)).taps, 41);
      else t.diagnostic("game build: money and levels are checked by the game's tests");
    });
  });

  test("draws again once the browser gives back the GL context it took away", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      await openGame(page);
      // What some phones do to a tab in the background: the context is lost, later restored.
      await page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        window.loseContext = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        window.loseContext.loseContext();
      });
      await page.waitForTimeout(500);
      const lost = await page.evaluate(() => window.mowforge.frames());
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => window.mowforge.frames()), lost, "nothing is drawn while it is lost");
      await page.evaluate(() => window.loseContext.restoreContext());
      await page.waitForFunction((n) => window.mowforge.frames() > n + 10, lost, { timeout: 60000 });
      // The scene is there again (the workshop's light panel, or the stand-in's floor), not the
      // black of a canvas nothing is drawn on, nor the page's dark green behind it.
      const [r, g, b] = await cssPixel(page, PIXEL_7.viewport.width / 2, PIXEL_7.viewport.height * 0.95);
      assert.ok(r + g + b > 200, `the scene is drawn after the restore (rgb ${r}, ${g}, ${b})`);
      assert.deepEqual(page.errors, []);
    });
  });
});

describe("installable and offline", () => {
  test("the manifest names a fullscreen portrait app with 192 and 512 pixel icons", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      const response = await page.request.get(new URL("manifest.webmanifest", URL_BASE).href);
      assert.equal(response.headers()["content-type"], "application/manifest+json");
      const manifest = await response.json();
      assert.equal(manifest.name, "mowforge");
      assert.ok(manifest.short_name);
      assert.ok(manifest.start_url);
      assert.equal(manifest.display, "fullscreen");
      assert.deepEqual(manifest.display_override, ["fullscreen", "standalone"]);
      assert.equal(manifest.orientation, "portrait");
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      for (const size of [192, 512]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
        assert.ok(icon, `a ${size} px icon`);
        const png = await page.request.get(new URL(icon.src, URL_BASE).href);
        assert.equal(png.headers()["content-type"], "image/png");
        const body = await png.body();
        assert.equal(body.subarray(1, 4).toString("ascii"), "PNG");
        assert.deepEqual([body.readUInt32BE(16), body.readUInt32BE(20)], [size, size]);
      }
      // Screenshots for the install dialog, of a phone's portrait proportions.
      assert.ok(manifest.screenshots.length >= 1, "screenshots for the install dialog");
      for (const shot of manifest.screenshots) {
        const [w, h] = shot.sizes.split("x").map(Number);
        const png = await (await page.request.get(new URL(shot.src, URL_BASE).href)).body();
        assert.equal(png.subarray(1, 4).toString("ascii"), "PNG", shot.src);
        assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h], shot.src);
        assert.ok(h > w && w >= 320, `${shot.src}: portrait, at least 320 pixels wide`);
      }
      const wasm = await page.request.get(new URL("mowforge.wasm", URL_BASE).href);
      assert.equal(wasm.headers()["content-type"], "application/wasm");
    });
  });

  test("after the first visit it starts again with the network cut, from one cache of this build", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      // A cache left by an older build must be gone once this build's worker is active.
      await page.goto(new URL("icons/icon-192.png", URL_BASE).href);
      await page.evaluate(async () => {
        const c = await caches.open("mowforge-0000000000000000");
        await c.put("/mowforge.js", new Response("// an older build"));
      });
      await openGame(page);
      assert.equal(await page.evaluate(() => window.mowforge.offlineReady), true);
      const sw = await (await page.request.get(new URL("sw.js", URL_BASE).href)).text();
      const name = sw.match(/const CACHE = "(mowforge-[0-9a-f]{16})"/)[1];
      await page.waitForFunction(
        async (expected) => {
          const keys = await caches.keys();
          return keys.length === 1 && keys[0] === expected;
        },
        name,
        { timeout: 20000, polling: 200 },
      );
      await context.setOffline(true);
      await page.reload();
      await waitForFirstFrame(page);
      const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
      assert.equal(controlled, true, "the page came from the service worker");
      // The page is kept once, as the address it was opened at; its file name opens it too.
      await page.goto(new URL("index.html", URL_BASE).href);
      await waitForFirstFrame(page);
      assert.deepEqual(page.errors, []);
    });
  });
});

/** The colour of the page at a CSS point, as a screenshot shows it: [r, g, b, a]. */
async function cssPixel(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, scale: "css" });
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(1, 1);
    const g = canvas.getContext("2d");
    g.drawImage(image, 0, 0);
    return Array.from(g.getImageData(0, 0, 1, 1).data);
  }, png.toString("base64"));
}
