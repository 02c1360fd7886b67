#!/usr/bin/env node
// Draws the game's home-screen icon: a red mower on a striped, freshly mown lawn, as 192 and
// 512 pixel PNGs, and the page's tab icon at 32 (--favicon prints it as a data: URL). Node
// alone (zlib for the PNG's deflate), no packages. The mower stays inside the maskable safe
// zone, a circle of 40 % of the size around the centre, so launchers that cut icons into circles
// or rounded squares keep all of it; only the lawn reaches the edges.
//   node tools/make-icons.mjs OUT_DIR | --favicon
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

/** An RGBA8 image as a PNG file. */
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (width * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const rgb = (hex) => [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255];

// The picture in unit coordinates (0..1, y down): the first shape that covers a point colours it.
const roundRect = (x0, y0, x1, y1, r) => (x, y) => {
  const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
  const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
};
const circle = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
const segment = (ax, ay, bx, by, w) => (x, y) => {
  const vx = bx - ax, vy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)));
  return (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= (w / 2) ** 2;
};

const shapes = [
  // wheels with hubs
  [circle(0.33, 0.7, 0.035), rgb(0xb8bcc4)],
  [circle(0.67, 0.7, 0.035), rgb(0xb8bcc4)],
  [circle(0.33, 0.7, 0.095), rgb(0x1f1f24)],
  [circle(0.67, 0.7, 0.095), rgb(0x1f1f24)],
  // engine cap, body and its shine
  [roundRect(0.4, 0.4, 0.6, 0.5, 0.04), rgb(0x2b2d33)],
  [roundRect(0.58, 0.44, 0.66, 0.48, 0.015), rgb(0xf2c230)],
  [roundRect(0.2, 0.48, 0.8, 0.68, 0.07), rgb(0xd93a2b)],
  [roundRect(0.25, 0.5, 0.75, 0.54, 0.02), rgb(0xf0705f)],
  // handle
  [segment(0.7, 0.5, 0.77, 0.27, 0.035), rgb(0x2b2d33)],
  [segment(0.7, 0.27, 0.82, 0.27, 0.05), rgb(0x2b2d33)],
];

function background(x, y) {
  // Mown stripes, lighter and darker, with a few uncut tufts along the bottom.
  const stripe = Math.floor(x * 6) % 2 === 0 ? rgb(0x4caf3f) : rgb(0x3f8f3a);
  const tuft = y > 0.84 && Math.abs(((x * 14) % 1) - 0.5) < 0.18 - (1 - y) * 0.9;
  return tuft ? rgb(0x2e7d32) : stripe;
}

/** The safe zone's radius, in units of the icon's size. */
export const SAFE_RADIUS = 0.4;
// The mower is drawn at this scale about the centre: its handle's far end lies 0.42 from the
// centre at full size, so 0.9 brings every shape within 0.38, inside the safe zone with room for
// the smoothing of the edges.
const MOWER_SCALE = 0.9;

/** The mower's colour at unit point (x, y), or null where it shows the lawn. */
export function mowerAt(x, y) {
  const ux = (x - 0.5) / MOWER_SCALE + 0.5, uy = (y - 0.5) / MOWER_SCALE + 0.5;
  for (const [inside, colour] of shapes) if (inside(ux, uy)) return colour;
  return null;
}

function colourAt(x, y) {
  return mowerAt(x, y) ?? background(x, y);
}

/** The icon at `size` pixels, 4×4 samples per pixel for smooth edges. */
export function drawIcon(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      let r = 0, g = 0, b = 0;
      for (let sy = 0; sy < n; ++sy) {
        for (let sx = 0; sx < n; ++sx) {
          const c = colourAt((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          r += c[0]; g += c[1]; b += c[2];
        }
      }
      const i = (py * size + px) * 4;
      rgba[i] = Math.round(r / (n * n));
      rgba[i + 1] = Math.round(g / (n * n));
      rgba[i + 2] = Math.round(b / (n * n));
      rgba[i + 3] = 255;
    }
  }
  return encodePng(size, size, rgba);
}

/** The page's tab icon: the icon at 32 pixels as a data: URL, so showing it fetches nothing. */
export function faviconDataUrl() {
  return "data:image/png;base64," + drawIcon(32).toString("base64");
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const out = process.argv[2];
  if (out === "--favicon") {
    process.stdout.write(faviconDataUrl());
  } else if (out) {
    mkdirSync(out, { recursive: true });
    for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), drawIcon(size));
  } else {
    console.error("usage: node tools/make-icons.mjs OUT_DIR | --favicon");
    process.exit(2);
  }
}
