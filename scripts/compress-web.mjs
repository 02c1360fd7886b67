#!/usr/bin/env node
// Writes a gzip (.gz) and a Brotli (.br) copy beside each named file of the browser build, at
// the strongest settings (done once per build; serving them costs nothing). scripts/serve-web.mjs
// sends them with Content-Encoding to browsers that accept them; any static host can do the same
// (see the README). Node's own zlib: no packages.
//   node scripts/compress-web.mjs FILE…
import { readFileSync, writeFileSync } from "node:fs";
import zlib from "node:zlib";

for (const file of process.argv.slice(2)) {
  const raw = readFileSync(file);
  writeFileSync(file + ".gz", zlib.gzipSync(raw, { level: 9 }));
  writeFileSync(
    file + ".br",
    zlib.brotliCompressSync(raw, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
      },
    }),
  );
}
