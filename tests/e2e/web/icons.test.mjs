// The home-screen icon: every pixel of the mower inside the maskable safe zone (a circle of 40 %
// of the size around the centre), and the PNGs of both sizes as the manifest names them.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, test } from "node:test";
import { inflateSync } from "node:zlib";

import { ROOT } from "./phone.mjs";

const { SAFE_RADIUS, drawIcon, mowerAt } = await import(path.join(ROOT, "tools/make-icons.mjs"));

const QUICK = { timeout: 60000 };

describe("the icon", () => {
  test("keeps the mower inside the maskable safe zone", QUICK, () => {
    // Every pixel centre of a 512 icon: where the mower is drawn, its distance from the centre.
    let furthest = 0;
    let mowerPixels = 0;
    for (let py = 0; py < 512; ++py)
      for (let px = 0; px < 512; ++px) {
        const x = (px + 0.5) / 512, y = (py + 0.5) / 512;
        if (mowerAt(x, y) === null) continue;
        ++mowerPixels;
        furthest = Math.max(furthest, Math.hypot(x - 0.5, y - 0.5));
      }
    assert.ok(mowerPixels > 512 * 512 * 0.1, `the mower is a fair part of the icon (${mowerPixels} pixels)`);
    assert.ok(furthest <= SAFE_RADIUS, `the mower reaches ${furthest.toFixed(3)} of the size from the centre`);
  });

  test("is an opaque RGBA PNG at 192 and 512 pixels", QUICK, () => {
    for (const size of [192, 512]) {
      const png = drawIcon(size);
      assert.equal(png.subarray(1, 4).toString("ascii"), "PNG");
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20), png[24], png[25]], [size, size, 8, 6]);
      const rows = inflateSync(png.subarray(41, png.length - 12 - 4));
      // A full-bleed lawn: the corner pixel is opaque green, not transparent (a maskable icon
      // must fill its square).
      const corner = rows.subarray(1, 5);
      assert.equal(corner[3], 255);
      assert.ok(corner[1] > corner[0] && corner[1] > corner[2], `green corner ${[...corner]}`);
    }
  });
});
