// Copies of the progress in the browser: "Save a copy" downloads a file and shows a code, and
// "Load a copy" on a fresh profile (a browser that never saw the game) brings back the same money,
// workshop and levels, from the file or from the pasted code; loading asks first and a "No"
// changes nothing; a bad copy of any kind is refused with a clear message and leaves every stored
// key as it was; the settings say whether the browser keeps the site's storage for good. Skipped
// (and said so) in a build without the game.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { describe, test } from "node:test";

import { IN_BROWSER, launchPhone, openGame, seedSettings, state, tap, URL_BASE, waitForState } from "./phone.mjs";

const phone = launchPhone();

/** A player well into the game: levels, money, purchases, a workshop, the hints done. */
const PLAYER = {
  daopian: 2,
  zhijia: 1,
  lunzi: 3,
  Money: 4321,
  buyTimes: 6,
  hintTap: 1,
  hintBuy: 1,
  hintUpgrade: 1,
  hintMerge: 1,
  workshopGrid: '{"slots":[[1,2],[0,-1],[4,1],[5,3]]}',
};

/** Opens the settings panel and waits until it offers copies; returns its state. */
async function openPanel(page) {
  const s = await state(page);
  if (!s.copy) await tap(page, "gear");
  return waitForState(page, (t) => t.copy && t, { what: "the settings panel with its copies" });
}

/** What a player keeps of a run: the money, the levels and the workshop's slots. */
const kept = (s) => ({ money: s.money, levels: s.levels, slots: s.slots, buyTimes: s.buyTimes });

/** Every stored key but the time of last play, which the game writes once a minute as it runs. */
async function storedKeys(page) {
  const all = await page.evaluate(() => window.mowforge.settings());
  delete all.lastPlayed;
  return all;
}

/** "Load a copy", then the copy given as a chosen file ({file}) or a pasted code ({paste}). */
async function give(page, copy) {
  await openPanel(page);
  await tap(page, "load-copy");
  await page.waitForSelector("#copy[open]");
  if (copy.file !== undefined) {
    await page.setInputFiles("#copy-file", { name: copy.name || "copy.json", mimeType: "application/json", buffer: Buffer.from(copy.file) });
  } else {
    await page.fill("#copy-code", copy.paste);
    await page.click("#copy-go");
  }
  await page.waitForFunction(() => !document.getElementById("copy").open);
}

/** Saves a copy on a phone playing: {file, code, seen} (what the game showed then). */
async function saveCopy(page) {
  const before = await openPanel(page);
  const [download] = await Promise.all([page.waitForEvent("download"), tap(page, "save-copy")]);
  await page.waitForSelector("#copy[open]");
  const code = await page.inputValue("#copy-code");
  assert.equal(download.suggestedFilename(), "mowforge-copy.json");
  const file = await readFile(await download.path(), "utf8");
  await page.click("#copy-end");
  // The game's time stands still while the panel is open: what it shows is what was saved.
  const seen = await state(page);
  assert.equal(seen.money, before.money);
  return { file, code, seen };
}

describe("copies of the progress", () => {
  test("a copy saved here and loaded on a fresh profile gives the same money, workshop and levels", IN_BROWSER, async (t) => {
    const saved = await phone.withPhone(async (context, page) => {
      await seedSettings(page, PLAYER);
      await openGame(page);
      if ((await state(page)).demo) return null;
      return saveCopy(page);
    });
    if (!saved) return t.skip("this build has the stand-in scene, not the game");
    const progress = JSON.parse(saved.file).progress;
    assert.equal(JSON.parse(saved.file).game, "mowforge");
    assert.match(saved.code, /^MF1\.[A-Za-z0-9_-]+\.[0-9a-f]{8}$/);
    assert.equal(progress.Money, saved.seen.money);
    assert.equal(progress.daopian, 2);
    assert.equal(progress.Sound, undefined, "never the switches");

    for (const [how, copy] of [
      ["the file", { file: saved.file }],
      ["the code", { paste: saved.code }],
    ]) {
      await phone.withPhone(async (context, page) => {
        await openGame(page); // a browser that never saw the game
        const fresh = await state(page);
        assert.equal(fresh.levels.DaoPian, 0, how);
        await give(page, copy);
        const asked = await waitForState(page, (s) => s.copy && s.copy.asking && s, { what: `the question (${how})` });
        assert.equal(asked.copy.note, "Replace your progress with this copy?");
        await tap(page, "copy-yes");
        // The game starts again from the copy, the panel closed, before the mower reaches grass.
        const loaded = await waitForState(page, (s) => s.copy === null && s.levels.DaoPian === 2 && s, {
          what: `the loaded game (${how})`,
        });
        assert.deepEqual(kept(loaded), kept(saved.seen), how);
        const stored = await page.evaluate(() => window.mowforge.settings());
        assert.ok(Math.abs(Number(stored.lastPlayed) - Date.now()) < 120000, `the time of loading: ${stored.lastPlayed}`);
        assert.deepEqual(page.errors, [], how);
      });
    }
  });

  test("loading asks first: No, or a dialog cancelled, changes nothing", IN_BROWSER, async (t) => {
    await phone.withPhone(async (context, page) => {
      await seedSettings(page, PLAYER);
      await openGame(page);
      if ((await state(page)).demo) return t.skip("this build has the stand-in scene, not the game");
      await openPanel(page);
      const before = await storedKeys(page);
      const other = '{"game":"mowforge","format":1,"progress":{"Money":99999,"daopian":4}}';
      await give(page, { paste: other });
      await waitForState(page, (s) => s.copy.asking, { what: "the question" });
      await tap(page, "copy-no");
      const after = await waitForState(page, (s) => s.copy && !s.copy.asking && s, { what: "the question gone" });
      assert.equal(after.money, PLAYER.Money);
      assert.deepEqual(await storedKeys(page), before);

      await tap(page, "load-copy");
      await page.waitForSelector("#copy[open]");
      await page.fill("#copy-code", other);
      await page.click("#copy-end"); // Cancel: nothing is handed over
      await page.waitForTimeout(500);
      assert.equal((await state(page)).copy.asking, false);
      assert.deepEqual(await storedKeys(page), before);
    });
  });

  test("a bad copy of any kind is refused with a clear message and nothing changed", IN_BROWSER, async (t) => {
    await phone.withPhone(async (context, page) => {
      await seedSettings(page, PLAYER);
      await openGame(page);
      if ((await state(page)).demo) return t.skip("this build has the stand-in scene, not the game");
      const s = await openPanel(page);
      assert.match(s.copy.note, /^Progress kept: (yes|ask the browser)$/);
      // A good code of this very progress, to damage.
      const [download] = await Promise.all([page.waitForEvent("download"), tap(page, "save-copy")]);
      await download.path();
      const good = await page.inputValue("#copy-code");
      await page.click("#copy-end");
      const flipped = good.slice(0, 12) + (good[12] === "A" ? "B" : "A") + good.slice(13);
      const copy = (progress, extra = {}) => JSON.stringify({ game: "mowforge", format: 1, progress, ...extra });
      const cases = [
        ["a later format", { paste: JSON.stringify({ game: "mowforge", format: 2, progress: {} }) }, "it was saved by a later version of mowforge"],
        ["a format that is not a number", { paste: JSON.stringify({ game: "mowforge", format: "1", progress: {} }) }, "its format is not one mowforge writes"],
        ["another game's file", { file: JSON.stringify({ game: "lawnmania", format: 1, progress: { Money: 5 } }) }, "this is not a mowforge copy"],
        ["a picture, not a copy", { file: "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", name: "grass.png" }, "this is not a mowforge copy"],
        ["plain words", { paste: "my progress, please" }, "this is not a mowforge copy"],
        ["a damaged code", { paste: flipped }, "the code is damaged"],
        ["a good code with more after a NUL", { file: good + "\0" + "junk" }, "the code is damaged"],
        ["a code cut short", { paste: good.slice(0, good.lastIndexOf(".")) }, "the code is cut short"],
        ["an empty paste", { paste: "   " }, "it is empty"],
        ["a huge file", { file: "{" + '"a":1,'.repeat(400000) + '"b":1}' }, "it is too large for a mowforge copy"],
        ["deeply nested", { paste: "[".repeat(5000) + "]".repeat(5000) }, "this is not a mowforge copy (it is nested too deeply)"],
        ["a key that is not progress", { paste: copy({ Sound: 0 }) }, "it holds \"Sound\", which is not part of mowforge's progress"],
        ["money as words", { paste: copy({ Money: "lots" }) }, "\"Money\" is not a whole number"],
        ["a level as a fraction", { paste: copy({ daopian: 2.5 }) }, "\"daopian\" is not a whole number"],
        ["a level out of range", { paste: copy({ daopian: 9 }) }, "\"daopian\" is 9, outside 0 to 4"],
        ["money below nothing", { paste: copy({ Money: -5 }) }, "\"Money\" is -5, outside 0 to"],
        ["money past 32 bits", { paste: copy({ Money: 1e12 }) }, "\"Money\" is"],
        ["a workshop of parts that do not exist", { paste: copy({ workshopGrid: '{"slots":[[9,9]]}' }) }, "its workshop cannot be read"],
        ["no progress at all", { paste: JSON.stringify({ game: "mowforge", format: 1 }) }, "it holds no progress"],
      ];
      const before = await storedKeys(page);
      for (const [name, given, says] of cases) {
        await give(page, given);
        const refused = await waitForState(page, (r) => r.copy && r.copy.note.startsWith("Not loaded: ") && r, {
          what: `the refusal of ${name}`,
        });
        assert.ok(refused.copy.note.startsWith("Not loaded: " + says), `${name}: ${refused.copy.note}`);
        assert.equal(refused.copy.asking, false, name);
        assert.deepEqual(await storedKeys(page), before, `${name}: nothing changed`);
        assert.ok(refused.log.some((l) => l.startsWith("warning: copy not loaded: ")), name);
      }
      assert.equal((await state(page)).money, PLAYER.Money);
      assert.deepEqual(page.errors.filter((e) => !e.startsWith("console: copy not loaded")), []);
    });
  });

  test("the page asks the browser to keep the site's storage and the settings say its answer", IN_BROWSER, async (t) => {
    // A real browser grants it by its own measure (headless Chromium never does): its answer is
    // played here, and the page is seen to ask once it has not been granted before.
    for (const granted of [true, false]) {
      await phone.withPhone(async (context, page) => {
        await context.addInitScript((answer) => {
          window.persistAsked = 0;
          navigator.storage.persisted = async () => false;
          navigator.storage.persist = async () => {
            window.persistAsked += 1;
            return answer;
          };
        }, granted);
        await seedSettings(page, PLAYER);
        await openGame(page);
        if ((await state(page)).demo) return t.skip("this build has the stand-in scene, not the game");
        const s = await openPanel(page);
        assert.equal(await page.evaluate(() => window.persistAsked), 1);
        assert.equal(s.copy.note, granted ? "Progress kept: yes" : "Progress kept: ask the browser");
      });
    }
  });

  test("the copy's dialog reads on a small phone, and the settings say whether the progress is kept", IN_BROWSER, async (t) => {
    const SMALL = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    await phone.withContext(SMALL, async (context, page) => {
      await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: new URL(URL_BASE).origin });
      await seedSettings(page, PLAYER);
      await openGame(page);
      if ((await state(page)).demo) return t.skip("this build has the stand-in scene, not the game");
      const s = await openPanel(page);
      const persisted = await page.evaluate(() => window.mowforge.persisted);
      assert.equal(s.copy.note, persisted === true ? "Progress kept: yes" : "Progress kept: ask the browser");
      for (const target of ["load-copy", "save-copy"]) {
        await tap(page, target);
        await page.waitForSelector("#copy[open]");
        const sizes = await page.evaluate(() =>
          [...document.querySelectorAll("#copy button, #copy textarea, #copy input")]
            .filter((e) => e.offsetParent !== null)
            .map((e) => {
              const r = e.getBoundingClientRect();
              return { id: e.id, w: r.width, h: r.height, font: parseFloat(getComputedStyle(e).fontSize), text: e.textContent };
            }),
        );
        for (const e of sizes) {
          assert.ok(e.font >= 12, `${target}: ${e.id} text ${e.font} px`);
          if (e.id !== "copy-code") assert.ok(e.w >= 44 && e.h >= 44, `${target}: ${e.id} ${e.w}x${e.h}`);
        }
        const words = sizes.filter((e) => e.id.startsWith("copy-") && e.text).map((e) => e.text);
        assert.deepEqual(words, target === "load-copy" ? ["Load", "Cancel"] : ["Copy", "Done"]);
        if (target === "save-copy") {
          // "Copy" puts the code on the clipboard, whole.
          await page.click("#copy-go");
          const code = await page.inputValue("#copy-code");
          assert.match(code, /^MF1\./);
          assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
        }
        await page.click("#copy-end");
      }
    });
  });
});
