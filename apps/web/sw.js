// The service worker: keeps every file the game needs in a cache named after the build, so the
// installed game starts without a network. Cache first; a new build (a new sw.js, a new name)
// fills its own cache, takes over at once and deletes the old ones.
//
// The page registers it after its first frame, when it has fetched every file: the install takes
// them from the browser's HTTP cache and checks each against this build's SHA-256, so a first
// visit downloads nothing twice; a file that is missing there or from another build is fetched
// again from the server.
const CACHE = "mowforge-__BUILD_HASH__";
// Each file with the SHA-256 of its bytes, filled in by scripts/build-web.
const FILES = __FILE_HASHES__;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(file, expected) {
  // "force-cache": the copy the page has just fetched; "reload": straight from the server.
  for (const cache of ["force-cache", "reload"]) {
    const response = await fetch(new Request(file, { cache }));
    if (response.ok && (await sha256(await response.clone().arrayBuffer())) === expected) return response;
  }
  throw new Error(file + ": the server has no copy of this build");
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await Promise.all(
        Object.entries(FILES).map(async ([file, hash]) => cache.put(file, await fetchChecked(file, hash))),
      );
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("mowforge-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(request, { ignoreSearch: true });
      if (hit) return hit;
      if (request.mode === "navigate") {
        const page = await cache.match("./");
        if (page) return page;
      }
      return fetch(request);
    })(),
  );
});
