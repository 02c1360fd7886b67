// The browser's store as a hostile page leaves it: values the store's codec cannot read, or that
// are too large for their kind, mended with a warning and kept aside; a storage that is full when
// the game loads played from, said, and saved to again once there is room. Skipped (and said so)
// in a build without the game.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { IN_BROWSER, launchPhone, openGame, seedSettings, state, URL_BASE, waitForState } from "./phone.mjs";

const phone = launchPhone();

/** Puts raw texts under the game's keys (no encoding), as a hand or another script would. */
async function seedRaw(page, raw) {
  await page.evaluate((entries) => {
    for (const [key, text] of Object.entries(entries)) localStorage.setItem("mowforge:" + key, text);
  }, raw);
}

/** Every console message of the page from now on, with its kind. */
function watchConsole(page) {
  const messages = [];
  page.on("console", (m) => messages.push({ type: m.type(), text: m.text() }));
  return messages;
}

describe("the browser's store on hostile ground", () => {
  test("every form of a value the store cannot read is mended once, said, and kept aside", IN_BROWSER, async (t) => {
    await phone.withPhone(async (context, page) => {
      await seedSettings(page, { buyTimes: 2 });
      const raw = {
        Money: '{"i":3000000000}',
        daopian: '{"i":1.5}',
        zhijia: "500",
        lunzi: '{"f":1e39}',
        tuijinqi: "garbage",
        Sound: '{"t":"off"}',
        hintTap: '{"i":7}',
        workshopGrid: '{"t":"broken"}',
      };
      await seedRaw(page, raw);
      const messages = watchConsole(page);
      await openGame(page);
      const s = await state(page);
      if (s.demo) return t.skip("this build has the stand-in scene, not the game");
      const used = { Money: 2147483647, daopian: 0, zhijia: 0, lunzi: 0, tuijinqi: 0, Sound: 1 };
      const stored = await page.evaluate(() => window.mowforge.settings());
      for (const [key, value] of Object.entries(used)) {
        const warning = s.log.find((l) => l.startsWith(`warning: settings: "${key}" held `));
        assert.ok(warning, `a warning for ${key}: ${JSON.stringify(s.log)}`);
        assert.ok(warning.endsWith(`using ${value}`), warning);
        assert.equal(stored[key], value, key);
        assert.equal(stored[`${key}:unreadable`], key === "Sound" ? "off" : raw[key], `${key} kept aside`);
      }
      assert.ok(s.log.includes('warning: settings: "hintTap" held 7 (it is outside 0 to 1), using 1'), s.log.join("\n"));
      assert.equal(stored["workshopGrid:unreadable"], "broken");
      assert.equal(s.money, 2147483647);
      // The console marks a line's kind itself: the engine's own mark is not said twice.
      const marked = messages.filter((m) => /^(error|warning): /.test(m.text));
      assert.deepEqual(marked, [], "no line carries the engine's mark in the console");
      assert.ok(
        messages.some((m) => m.type === "warning" && m.text.startsWith('settings: "Money" held {"i":3000000000}')),
        JSON.stringify(messages.slice(0, 20)),
      );
      assert.ok(
        messages.some((m) => m.type === "error" && m.text.startsWith("settings: the saved workshop grid cannot be read")),
        JSON.stringify(messages.slice(0, 20)),
      );

      // Mended once: a reload has nothing to say.
      await page.reload();
      await page.waitForFunction(() => window.mowforge && window.mowforge.ready, null, { timeout: 60000 });
      assert.deepEqual((await state(page)).log.filter((l) => l.startsWith("warning: ")), []);
    });
  });

  test("a storage full at load is played from, said to be full, and saved to once there is room", IN_BROWSER, async (t) => {
    await phone.withPhone(async (context, page) => {
      await seedSettings(page, { Money: 477, buyTimes: 2, hintTap: 1, hintBuy: 1, hintUpgrade: 1, hintMerge: 1 });
      const filled = await page.evaluate(() => {
        // Fill the site's storage to the last character, under keys that are not the game's.
        let n = 0;
        for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
          for (;;) {
            try {
              localStorage.setItem("filler:" + n, "x".repeat(size));
              ++n;
            } catch (e) {
              break;
            }
          }
        }
        return n;
      });
      assert.ok(filled > 0);
      await page.goto(URL_BASE);
      await page.waitForFunction(() => window.mowforge && (window.mowforge.ready || window.mowforge.fatal), null, {
        timeout: 60000,
      });
      const first = await state(page);
      if (first.demo) return t.skip("this build has the stand-in scene, not the game");
      assert.ok(first.money >= 477, `played from the stored money, got ${first.money}`);
      assert.equal(first.buyTimes, 2);
      const full = await waitForState(page, (s) => s.saveError && s, { what: "the notice", timeout: 30000 });
      assert.equal(full.saveError, "Progress is not being saved: the browser's storage for this site is full or switched off");
      assert.equal((await page.evaluate(() => window.mowforge.settings())).Money, 477, "nothing half written");

      await waitForState(page, (s) => s.money > 477, { what: "money earned while the storage is full" });
      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith("filler:")) localStorage.removeItem(key);
      });
      const saved = await waitForState(page, (s) => s.saveError === null && s, { what: "saving again", timeout: 30000 });
      const stored = await page.evaluate(() => window.mowforge.settings());
      assert.ok(stored.Money >= 477 && stored.Money <= saved.money + 1000, `money saved: ${stored.Money}`);
      assert.ok(stored.Money > 477, "what was earned meanwhile is saved");
    });
  });
});
