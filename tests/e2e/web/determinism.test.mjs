// One run everywhere: the browser build plays the determinism check's scripted hour to the byte as
// the native build does (mowforge-hour), the game takes fixed steps of 1/60 s, and the page's
// hooks answer null while the module is still loading instead of throwing. Skipped (and said so)
// in a build without the game.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import { IN_BROWSER, ROOT, URL_BASE, launchPhone, openGame, state, waitForFirstFrame } from "./phone.mjs";

const { withPhone } = launchPhone();

// The native side: the tree scripts/build makes, or the program MOWFORGE_HOUR_PROGRAM names.
const HOUR_PROGRAM = process.env.MOWFORGE_HOUR_PROGRAM || path.join(ROOT, "build/release/apps/hour/mowforge-hour");
// A whole hour: the browser's module plays it in seconds, as the native build does.
const HOUR = { timeout: 600000 };

function nativeHour() {
  assert.ok(existsSync(HOUR_PROGRAM), `no native ${HOUR_PROGRAM}: build the native tree first (scripts/build)`);
  const out = execFileSync(HOUR_PROGRAM, ["--assets", path.join(ROOT, "assets"), "--text"], {
    encoding: "utf8",
    maxBuffer: 64 * 1024 * 1024,
  });
  const lines = out.trimEnd().split("\n");
  return { hash: lines.pop(), text: lines.join("\n") + "\n" };
}

/** The first line where two texts differ, both sides shown, for the failure message. */
function firstDifference(a, b) {
  const la = a.split("\n");
  const lb = b.split("\n");
  for (let i = 0; i < Math.max(la.length, lb.length); ++i) {
    if (la[i] !== lb[i]) return `line ${i + 1}:\n native:  ${(la[i] ?? "").slice(0, 1500)}\n browser: ${(lb[i] ?? "").slice(0, 1500)}`;
  }
  return "none";
}

describe("one run everywhere", () => {
  test("the browser plays the scripted hour as the native build does", HOUR, async (t) => {
    const native = nativeHour();
    await withPhone(async (context, page) => {
      await openGame(page);
      if ((await state(page)).demo) return t.skip("this build has the stand-in scene, not the game");
      const browser = await page.evaluate(() => window.mowforge.scriptedHour(60));
      assert.ok(browser && !browser.error, `the page played the hour (${JSON.stringify(browser)?.slice(0, 300)})`);
      console.log(`scripted hour: native ${native.hash}, browser ${browser.hash}`);
      assert.equal(browser.hash, native.hash, `the browser's run differs from the native one at ${firstDifference(native.text, browser.text)}`);
      assert.equal(browser.text, native.text);
    });
  });

  test("the game takes fixed steps of 1/60 s, several a frame when the frames are slow", IN_BROWSER, async (t) => {
    await withPhone(async (context, page) => {
      await openGame(page);
      const first = await state(page);
      if (first.demo) return t.skip("this build has the stand-in scene, not the game");
      await page.waitForTimeout(3000);
      const s = await state(page);
      const drawn = await page.evaluate(() => window.mowforge.frames());
      assert.ok(s.frame > first.frame, "the game ran");
      // Every step is 1/60 s of game time, whatever the frames took.
      assert.ok(Math.abs(s.time - s.frame / 60) < 1e-3, `time ${s.time} after ${s.frame} steps`);
      // The software renderer draws a few frames a second: each frame runs several steps.
      assert.ok(s.frame >= drawn, `${s.frame} steps over ${drawn} frames drawn`);
    });
  });

  test("the page's hooks answer null while the module loads, never throw", IN_BROWSER, async () => {
    await withPhone(async (context, page) => {
      // Asked every few milliseconds from before the page's own scripts until the first frame.
      await context.addInitScript(() => {
        window.__hookProbe = { calls: 0, nulls: 0, thrown: [] };
        const probe = setInterval(() => {
          const m = window.mowforge;
          if (!m) return;
          if (m.ready) return clearInterval(probe);
          try {
            window.__hookProbe.calls++;
            const answers = [m.state(), m.settings(), m.point("buy")];
            if (answers.every((a) => a === null)) window.__hookProbe.nulls++;
            m.frames();
          } catch (e) {
            window.__hookProbe.thrown.push(String(e && e.message));
          }
        }, 2);
      });
      await page.goto(URL_BASE);
      await waitForFirstFrame(page);
      const probe = await page.evaluate(() => window.__hookProbe);
      assert.deepEqual(probe.thrown.slice(0, 3), [], `no hook threw while loading (${probe.thrown.length} of ${probe.calls})`);
      assert.ok(probe.nulls > 0, `the hooks answered null while loading (${probe.calls} calls)`);
    });
  });
});
