// The static server: MIME types the browser insists on, and no way out of the web root.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import zlib from "node:zlib";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { ROOT } from "./phone.mjs";

const { startServer } = await import(path.join(ROOT, "scripts/serve-web.mjs"));

// A few requests to a local server: seconds at most, even on a busy machine.
const QUICK = { timeout: 30000 };

let dir, server, port;
before(async () => {
  dir = mkdtempSync(path.join(os.tmpdir(), "mowforge-serve-"));
  const root = path.join(dir, "site");
  mkdirSync(path.join(root, "icons"), { recursive: true });
  writeFileSync(path.join(root, "index.html"), "<!doctype html>page");
  writeFileSync(path.join(root, "mowforge.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(path.join(root, "mowforge.data"), "data");
  // A module with compressed copies beside it, as scripts/compress-web.mjs leaves them.
  const module = Buffer.from("a module ".repeat(100));
  writeFileSync(path.join(root, "mowforge.js"), module);
  writeFileSync(path.join(root, "mowforge.js.gz"), zlib.gzipSync(module));
  writeFileSync(path.join(root, "mowforge.js.br"), zlib.brotliCompressSync(module));
  writeFileSync(path.join(root, "manifest.webmanifest"), "{}");
  writeFileSync(path.join(root, "icons", "icon-192.png"), "png");
  writeFileSync(path.join(dir, "secret.txt"), "outside the root");
  symlinkSync(path.join(dir, "secret.txt"), path.join(root, "link.txt"));
  server = await startServer({ root, port: 0 });
  port = server.address().port;
}, QUICK);
after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
}, QUICK);

function get(urlPath, method = "GET", headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: urlPath, method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => {
        const raw = Buffer.concat(chunks);
        resolve({
          status: res.statusCode,
          type: res.headers["content-type"],
          encoding: res.headers["content-encoding"] || null,
          vary: res.headers.vary,
          length: Number(res.headers["content-length"]),
          raw,
          body: raw.toString(),
        });
      });
    });
    req.on("error", reject);
    req.end();
  });
}

describe("serve-web", () => {
  test("listens on the loopback address only", QUICK, () => {
    assert.equal(server.address().address, "127.0.0.1");
  });

  test("serves each file with its MIME type", QUICK, async () => {
    const cases = [
      ["/", 200, "text/html; charset=utf-8"],
      ["/index.html?v=2", 200, "text/html; charset=utf-8"],
      ["/mowforge.wasm", 200, "application/wasm"],
      ["/mowforge.data", 200, "application/octet-stream"],
      ["/manifest.webmanifest", 200, "application/manifest+json"],
      ["/icons/icon-192.png", 200, "image/png"],
      ["/missing.js", 404, "text/plain; charset=utf-8"],
    ];
    for (const [p, status, type] of cases) {
      const r = await get(p);
      assert.deepEqual([p, r.status, r.type], [p, status, type]);
    }
  });

  test("never answers with a file outside the root", QUICK, async () => {
    const attempts = [
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "/icons/../../secret.txt",
      "/..%5csecret.txt",
      "/link.txt",
      "/%00index.html",
      "/%E0%A4%A",
    ];
    for (const p of attempts) {
      const r = await get(p);
      assert.ok(r.status === 403 || r.status === 404, `${p}: ${r.status}`);
      assert.ok(!r.body.includes("outside the root"), p);
    }
  });

  test("answers only GET and HEAD", QUICK, async () => {
    assert.equal((await get("/", "POST")).status, 405);
    assert.equal((await get("/", "PUT")).status, 405);
    const head = await get("/mowforge.wasm", "HEAD");
    assert.deepEqual([head.status, head.type, head.body], [200, "application/wasm", ""]);
  });

  test("sends the compressed copy the browser accepts, with Content-Encoding, and counts what it sent", QUICK, async () => {
    const plain = "a module ".repeat(100);
    const cases = [
      ["gzip, deflate, br", "br", (b) => zlib.brotliDecompressSync(b)],
      ["gzip", "gzip", (b) => zlib.gunzipSync(b)],
      ["br;q=0, gzip;q=0.5", "gzip", (b) => zlib.gunzipSync(b)],
      ["identity", null, (b) => b],
      [undefined, null, (b) => b],
    ];
    for (const [accept, encoding, decode] of cases) {
      const before = server.sent.bytes;
      const r = await get("/mowforge.js", "GET", accept ? { "Accept-Encoding": accept } : {});
      assert.deepEqual([accept, r.status, r.encoding, r.type], [accept, 200, encoding, "text/javascript; charset=utf-8"]);
      assert.equal(r.vary, "Accept-Encoding");
      assert.equal(r.length, r.raw.length, "Content-Length is the length sent");
      assert.equal(decode(r.raw).toString(), plain);
      assert.equal(server.sent.bytes - before, r.raw.length, `${accept}: the bytes counted are the bytes sent`);
      if (encoding) assert.ok(r.raw.length < plain.length / 4, `${accept}: smaller than the file`);
    }
    assert.equal((await get("/mowforge.data", "GET", { "Accept-Encoding": "br" })).encoding, null, "no copy, sent as is");
  });
});
