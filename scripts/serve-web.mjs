#!/usr/bin/env node
// A small static file server for the browser build: binds 127.0.0.1 only, answers GET and HEAD
// with the right MIME types (application/wasm for the module, which streaming compilation
// requires), and refuses every path that would leave the web root (.., encoded or not, and
// symbolic links pointing outside). A file with a Brotli (.br) or gzip (.gz) copy beside it (see
// scripts/compress-web.mjs) is sent as that copy with Content-Encoding when the browser accepts
// it. No packages: node's own http, fs and path.
//   node scripts/serve-web.mjs [--root DIR] [--port N]   (N = 0: any free port)
// Prints "mowforge: http://127.0.0.1:PORT/" once it listens.
import { createReadStream, promises as fs } from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const HOST = "127.0.0.1";
const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
  ".ico": "image/x-icon",
};

function parseArgs(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = { root: path.join(here, "..", "build", "web", "site"), port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === "--root" && i + 1 < argv.length) options.root = argv[++i];
    else if (a === "--port" && i + 1 < argv.length) options.port = Number(argv[++i]);
    else throw new Error(`unknown argument ${a} (usage: serve-web.mjs [--root DIR] [--port N])`);
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
    throw new Error("--port must be a whole number from 0 to 65535");
  return options;
}

/** The file under `root` that `urlPath` names, or null when it would leave the root. */
export async function resolveInRoot(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0") || decoded.includes("\\")) return null;
  const joined = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  if (joined !== root && !joined.startsWith(root + path.sep)) return null;
  let real;
  try {
    real = await fs.realpath(joined);
  } catch {
    return joined; // does not exist: a 404, decided by the caller
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  const stat = await fs.stat(real);
  return stat.isDirectory() ? path.join(real, "index.html") : real;
}

/** The encodings the request accepts, of those we keep copies in ("br", "gzip"), best first. */
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (q && Number(q.slice(2)) === 0) continue;
    accepted.add(name);
  }
  return ["br", "gzip"].filter((e) => accepted.has(e) || accepted.has("*"));
}

const SUFFIX = { br: ".br", gzip: ".gz" };

/** The copy of `file` to send for `acceptHeader`: { path, size, encoding } (encoding null: as is).
 * A copy is looked up like any file, so it cannot lead out of the root either. */
async function chooseCopy(root, file, size, acceptHeader) {
  for (const encoding of acceptedEncodings(acceptHeader)) {
    const copy = await resolveInRoot(root, path.relative(root, file) + SUFFIX[encoding]);
    if (!copy) continue;
    try {
      const stat = await fs.stat(copy);
      if (stat.isFile()) return { path: copy, size: stat.size, encoding };
    } catch {
      // no such copy: try the next
    }
  }
  return { path: file, size, encoding: null };
}

function send(res, status, text) {
  res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "X-Content-Type-Options": "nosniff" });
  res.end(text + "\n");
}

export async function startServer({ root, port }) {
  const realRoot = await fs.realpath(root);
  // What the server has sent: body bytes of every GET answered with a file, and those requests
  // by path (the browser tests count a first visit with it).
  const sent = { bytes: 0, requests: {} };
  const server = http.createServer(async (req, res) => {
    try {
      if (req.method !== "GET" && req.method !== "HEAD") {
        res.setHeader("Allow", "GET, HEAD");
        return send(res, 405, "method not allowed");
      }
      const urlPath = (req.url || "/").split("?")[0].split("#")[0];
      const file = await resolveInRoot(realRoot, urlPath);
      if (!file) return send(res, 403, "forbidden");
      let stat;
      try {
        stat = await fs.stat(file);
      } catch {
        return send(res, 404, "not found");
      }
      if (!stat.isFile()) return send(res, 404, "not found");
      const copy = await chooseCopy(realRoot, file, stat.size, req.headers["accept-encoding"]);
      const headers = {
        "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
        "Content-Length": copy.size,
        // Always revalidate: the service worker decides what is kept, and a new build shows at once.
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
        Vary: "Accept-Encoding",
      };
      if (copy.encoding) headers["Content-Encoding"] = copy.encoding;
      res.writeHead(200, headers);
      if (req.method === "HEAD") return res.end();
      sent.requests[urlPath] = (sent.requests[urlPath] || 0) + 1;
      sent.bytes += copy.size;
      createReadStream(copy.path).on("error", () => res.destroy()).pipe(res);
    } catch (e) {
      if (!res.headersSent) send(res, 500, "server error");
      else res.destroy();
      console.error(`serve-web: ${req.url}: ${e.message}`);
    }
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, HOST, resolve);
  });
  server.sent = sent;
  return server;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve-web: ${e.message}`);
    process.exit(2);
  }
  startServer(options).then(
    (server) => {
      console.log(`mowforge: http://${HOST}:${server.address().port}/`);
      const stop = () => server.close(() => process.exit(0));
      process.on("SIGINT", stop);
      process.on("SIGTERM", stop);
    },
    (e) => {
      console.error(`serve-web: cannot serve ${options.root} on ${HOST}:${options.port}: ${e.message}`);
      process.exit(1);
    },
  );
}
