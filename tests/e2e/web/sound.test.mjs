// Sound and vibration on a phone: the audio context starts at the first touch (the browsers'
// autoplay rule), a merge vibrates with the merge pattern only while vibration is on, and a
// hidden page holds the game's time. Skipped (and said so) in a build without the game.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { IN_BROWSER, launchPhone, openGame, seedSettings, state, tap, touchDrag, waitForState } from "./phone.mjs";

// Every other part at its highest level, so both purchases are blades: an equal pair to merge.
const SEED = { Money: 100000000, daopian: 0, zhijia: 4, lunzi: 4, tuijinqi: 4, yinqing: 4, buyTimes: 1 };
const MERGE_PATTERN = [40];

let page, isDemo;
launchPhone({
  args: ["--autoplay-policy=user-gesture-required"], // as a phone's browser
  game: true,
  // Every call of navigator.vibrate, noted before the game's script runs.
  initScript: () => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(Array.isArray(pattern) ? [...pattern] : [pattern]);
      return true;
    };
  },
  onOpen: (p) => ({ page, isDemo } = p),
});

// The page as hidden or shown again, as the browser reports it when the phone switches apps.
const setHidden = (hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
const audioStates = () => page.evaluate(() => window.mowforge.audioStates());

const filled = (s) => s.slots.map((slot, i) => [slot, i]).filter(([slot]) => slot.partType !== "None");

async function buyTwoAndMerge() {
  await waitForState(page, (s) => s.buyShown && s.buyInteractable, { what: "the buy button" });
  await tap(page, "buy");
  await waitForState(page, (s) => filled(s).length === 1, { what: "a bought part" });
  await tap(page, "buy");
  const s = await waitForState(page, (x) => filled(x).length === 2 && x, { what: "a second part" });
  const [a, b] = filled(s);
  await touchDrag(page, String(b[1]), String(a[1]));
  await waitForState(page, (x) => filled(x).length === 1, { what: "the merge" });
}

describe("sound and vibration on a phone", () => {
  test("the audio context runs after the first touch", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    assert.ok((await audioStates()).length >= 1, "the game made an audio context");
    // Headless Chromium does not hold a page's sound back until a touch, whatever its switches
    // say, so only the touch's side can be shown here: after it, the context runs.
    await tap(page, "lawn");
    await page.waitForFunction(() => window.mowforge.audioStates().includes("running"), null, { timeout: 10000 });
    assert.deepEqual(page.errors, []);
  });

  test("a merge vibrates with the merge pattern while vibration is on", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await seedSettings(page, { ...SEED, Haptic: 1 });
    await openGame(page);
    await buyTwoAndMerge();
    const calls = await page.evaluate(() => window.vibrations);
    assert.ok(calls.some((p) => JSON.stringify(p) === JSON.stringify(MERGE_PATTERN)), JSON.stringify(calls));
    assert.equal((await state(page)).haptics, calls.length, "every request reached the browser");
  });

  test("and never while it is off", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await seedSettings(page, { ...SEED, Haptic: 0 });
    await openGame(page);
    await buyTwoAndMerge();
    assert.deepEqual(await page.evaluate(() => window.vibrations), []);
    assert.equal((await state(page)).haptics, 0);
  });

  test("a first start on a phone switches vibration on", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await seedSettings(page, {});
    await openGame(page);
    assert.equal((await page.evaluate(() => window.mowforge.settings())).Haptic, 1);
  });

  test("a hidden page holds the game's time and it goes on when shown", IN_BROWSER, async (t) => {
    if (isDemo) return t.skip("this build has the stand-in scene, not the game");
    await setHidden(true);
    const held = (await state(page)).time;
    await page.waitForTimeout(1500);
    assert.equal((await state(page)).time, held, "no game time passes while hidden");
    await setHidden(false);
    await waitForState(page, (s) => s.time > held + 0.2, { what: "the game's time to go on" });
    assert.deepEqual(page.errors, []);
  });
});
