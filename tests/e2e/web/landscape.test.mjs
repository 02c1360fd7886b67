// A phone held sideways: the page asks to turn it, over the game, which waits until the phone is
// upright again. A desktop's wide window has no prompt and keeps the portrait column, centred.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { IN_BROWSER, launchPhone, openGame, PIXEL_7, screenshot, state, waitForState } from "./phone.mjs";

const SIDEWAYS = { width: PIXEL_7.viewport.height, height: PIXEL_7.viewport.width };

const { withContext } = launchPhone();

const promptShown = (page) => page.evaluate(() => window.mowforge.turnPromptShown());
const canvasBox = (page) =>
  page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });

describe("held sideways", () => {
  test("a phone held sideways shows the prompt and the game waits until it is upright", IN_BROWSER, async () => {
    await withContext({ ...PIXEL_7, viewport: SIDEWAYS, screen: SIDEWAYS }, async (context, page) => {
      await openGame(page);
      assert.equal(await promptShown(page), true, "the prompt shows on a sideways phone");
      const text = await page.evaluate(() => document.getElementById("turn").innerText);
      assert.match(text, /Turn your phone/);
      const isDemo = !!(await state(page)).demo;
      if (!isDemo) {
        const held = (await state(page)).time;
        await page.waitForTimeout(1500);
        assert.equal((await state(page)).time, held, "no game time passes while the phone is sideways");
      }
      await screenshot(page, "landscape-prompt.png");

      await page.setViewportSize(PIXEL_7.viewport); // turned upright
      await page.waitForFunction(() => !window.mowforge.turnPromptShown(), null, { timeout: 10000 });
      if (!isDemo) {
        const upright = (await state(page)).time;
        await waitForState(page, (s) => s.time > upright + 0.2, { what: "the game's time to go on upright" });
      }
      assert.deepEqual(page.errors, []);
    });
  });

  test("a phone turned sideways while the game loads still brings the game up under the prompt", IN_BROWSER, async () => {
    await withContext({ ...PIXEL_7, viewport: SIDEWAYS, screen: SIDEWAYS }, async (context, page) => {
      // The page holds the game as soon as the module can be told, before its first frame: on a
      // slow phone an orientation change or a resize comes in just then.
      await context.addInitScript(() => {
        const early = setInterval(() => {
          if (!window.Module?._mowforge_set_hidden) return;
          clearInterval(early);
          window.dispatchEvent(new Event("resize"));
        }, 0);
      });
      await openGame(page);
      assert.equal(await promptShown(page), true, "the prompt shows on a sideways phone");
      await page.setViewportSize(PIXEL_7.viewport);
      await page.waitForFunction(() => !window.mowforge.turnPromptShown(), null, { timeout: 10000 });
      if (!(await state(page)).demo) {
        const upright = (await state(page)).time;
        await waitForState(page, (s) => s.time > upright + 0.2, { what: "the game's time to go on upright" });
      }
      assert.deepEqual(page.errors, []);
    });
  });

  test("a wide desktop window has no prompt and shows the portrait column centred", IN_BROWSER, async () => {
    await withContext({ viewport: { width: 1600, height: 900 } }, async (context, page) => {
      await openGame(page);
      assert.equal(await promptShown(page), false, "a mouse and a wide window: no prompt");
      const box = await canvasBox(page);
      assert.equal(box.height, 900, "the column is as tall as the window");
      assert.ok(Math.abs(box.width - 675) <= 1, `a 3:4 column, ${box.width} wide`);
      assert.ok(Math.abs(box.x + box.width / 2 - 800) <= 1, "centred");
      const isDemo = !!(await state(page)).demo;
      if (!isDemo) {
        const start = (await state(page)).time;
        await waitForState(page, (s) => s.time > start + 0.2, { what: "the game's time to go on" });
      }
      assert.deepEqual(page.errors, []);
    });
  });
});
