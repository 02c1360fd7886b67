// The game on a phone, played with a finger: earning, buying, merging, upgrading the mower, and
// everything still there after a reload. Skipped (and said so) in a build without the game.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  IN_BROWSER,
  launchPhone,
  openGame,
  pointOf,
  seedSettings,
  state,
  tap,
  touchDrag,
  URL_BASE,
  waitForFirstFrame,
  waitForState,
  watchedPage,
} from "./phone.mjs";

// Every other type at its highest level, so every purchase is a blade: two purchases make an
// equal pair to merge. Money enough for a few purchases at any price the configuration sets.
const SEED = { Money: 100000000, daopian: 0, zhijia: 4, lunzi: 4, tuijinqi: 4, yinqing: 4, buyTimes: 1 };

let page, isDemo; // the player's page; the last test plays on in a second tab
const phone = launchPhone({ game: true, onOpen: (p) => ({ page, isDemo } = p) });

const filled = (s) => s.slots.filter((slot) => slot.partType !== "None");

// The tests build on each other in order (one player's session), as node's runner keeps them.
describe("playing the game with a finger", () => {
  test("money rises while the mower drives", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    const start = await state(page);
    assert.ok(start.mower, "there is a mower");
    await waitForState(page, (s) => s.money > start.money && s.mower.z !== start.mower.z, {
      timeout: 45000,
      what: "money to rise while the mower moves",
    });
    assert.deepEqual(page.errors, []);
  });

  test("with money given through the store, a tap on the buy button fills a slot", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await seedSettings(page, SEED);
    await openGame(page);
    const before = await state(page);
    assert.equal(filled(before).length, 0, "the workshop starts empty");
    assert.ok(before.money >= SEED.Money);
    assert.deepEqual(before.buyable, ["DaoPian"]);
    await waitForState(page, (s) => s.buyShown && s.buyInteractable, { what: "the buy button" });
    await tap(page, "buy");
    const after1 = await waitForState(page, (s) => filled(s).length === 1 && s, { what: "a filled slot" });
    assert.deepEqual(filled(after1), [{ partType: "DaoPian", lv: 1 }]);
    assert.equal(after1.buyTimes, 2);
    await tap(page, "buy");
    await waitForState(page, (s) => filled(s).length === 2, { what: "a second filled slot" });
  });

  test("a touch drag merges two equal parts", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    const s = await state(page);
    const [a, b] = s.slots.map((slot, i) => [slot, i]).filter(([slot]) => slot.partType !== "None");
    assert.deepEqual([a[0], b[0]], [{ partType: "DaoPian", lv: 1 }, { partType: "DaoPian", lv: 1 }]);
    await touchDrag(page, String(b[1]), String(a[1]));
    const merged = await waitForState(page, (x) => filled(x).length === 1 && x, { what: "the merge" });
    assert.deepEqual(merged.slots[a[1]], { partType: "DaoPian", lv: 2 });
  });

  test("a drag onto the lawn raises the mower's level", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    const s = await state(page);
    const index = s.slots.findIndex((slot) => slot.partType === "DaoPian");
    assert.equal(s.levels.DaoPian, 0);
    await touchDrag(page, String(index), await pointOf(page, "lawn"));
    await waitForState(page, (x) => x.levels.DaoPian === 2, { timeout: 10000, what: "the blade level 2" });
    const settings = await page.evaluate(() => window.mowforge.settings());
    assert.equal(settings.daopian, 2, "written to the store under the desktop's key");
    assert.deepEqual(page.errors, []);
  });

  test("a reload restores money, levels and purchases", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    const before = await state(page);
    await page.reload();
    await waitForFirstFrame(page);
    const after = await state(page);
    assert.deepEqual(after.levels, before.levels);
    assert.equal(after.buyTimes, before.buyTimes);
    assert.ok(after.money >= before.money, `money ${after.money} after ${before.money}`);
    const stored = await page.evaluate(() => window.mowforge.settings());
    assert.equal(stored.buyTimes, 3);
    assert.equal(stored.daopian, 2);
    assert.deepEqual(page.errors, []);
  });

  test("a reload keeps the parts in the workshop", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await waitForState(page, (s) => s.buyShown && s.buyInteractable, { what: "the buy button" });
    await tap(page, "buy");
    const before = await waitForState(page, (s) => filled(s).length === 1 && s, { what: "a bought part" });
    await page.reload();
    await waitForFirstFrame(page);
    const after = await state(page);
    assert.deepEqual(after.slots, before.slots);
    assert.equal(after.buyTimes, before.buyTimes);
    assert.equal(after.slotsShown.filter((shown) => shown).length, 1, "the part is drawn in its slot");
    assert.deepEqual(page.errors, []);
  });

  test("a second tab waits for the first and then plays on its progress", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    const first = await state(page);
    const second = await watchedPage(phone.context);
    await second.goto(URL_BASE);
    await second.waitForFunction(() => window.mowforge && window.mowforge.otherTab === true, null, { timeout: 20000 });
    const waiting = await second.evaluate(() => ({
      words: document.getElementById("status").textContent,
      progressShown: document.getElementById("progress").getClientRects().length > 0,
    }));
    assert.deepEqual(waiting, { words: "mowforge is open in another tab. Close that tab to play here.", progressShown: false });
    await second.waitForTimeout(1500);
    assert.equal(await second.evaluate(() => typeof Module._mowforge_state), "undefined", "the game is not loaded");
    assert.equal(await second.evaluate(() => window.mowforge.frames()), 0);
    const stillFirst = await state(page);
    assert.ok(stillFirst.frame > first.frame, "the first tab plays on");

    await page.close();
    await waitForFirstFrame(second);
    const taken = await state(second);
    assert.equal(taken.buyTimes, stillFirst.buyTimes, "the second tab starts from the first one's progress");
    assert.deepEqual(taken.slots, stillFirst.slots);
    assert.equal(await second.evaluate(() => window.mowforge.otherTab), false);
    assert.deepEqual(second.errors, []);
    page = second;
  });
});
