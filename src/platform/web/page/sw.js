// The web app's offline copy: every file of the site, kept in a cache named after the site's
// version. A new version is fetched in the background and waits until the page asks for it
// (the in-app update prompt's reload) or every tab of the old one is closed; then the old
// caches go. Saves are in the page's storage, which this never touches.
"use strict";
const VERSION = "{{SITE_VERSION}}";
const CACHE = "orbfall-" + VERSION;
const FILES = {{FILES}};

self.addEventListener("install", (event) => {
  // Fresh from the server (revalidated), never from an older copy in the browser's cache.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("orbfall-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true }) ??
                 (request.mode === "navigate" ? await cache.match("./") : undefined);
    return kept ?? fetch(request);
  }));
});

self.addEventListener("message", (event) => {
  const type = event.data && event.data.type;
  if (type === "version" && event.ports[0]) event.ports[0].postMessage({ version: VERSION });
  else if (type === "activate") self.skipWaiting();
});
