// The game's files kept in the browser for play without a network. Each build writes its own
// hash below, so a new build served is a new worker: it fetches the new files, and once they are
// all kept it takes over and drops the older build's copy. Until then the kept build plays.
"use strict";
const kBuild = "@BUILD@";
const kFiles = @FILES@;
const kCache = "trackside-" + kBuild;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(kFiles))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names
                          .filter((name) => name.startsWith("trackside-") && name !== kCache)
                          .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The kept copy first, whatever the address's query (?scene=...); the network for the rest.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(request, { ignoreSearch: true, ignoreVary: true }))
                        .then((kept) => kept || fetch(request)));
});
