// The service worker: keeps every file the game needs in a cache named after the build, so the
// installed game starts without a network. Cache first; a new build (a new sw.js, a new name)
// fills its own cache, takes over at once and deletes the old ones.
const CACHE = "mowforge-__BUILD_HASH__";
const FILES = [
  "./",
  "index.html",
  "manifest.webmanifest",
  "mowforge.js",
  "mowforge.wasm",
  "mowforge.data",
  "icons/icon-192.png",
  "icons/icon-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // "reload": straight from the server, never a stale copy from the HTTP cache.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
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
        const page = await cache.match("index.html");
        if (page) return page;
      }
      return fetch(request);
    })(),
  );
});
