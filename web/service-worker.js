// Keeps the page working offline once it has been loaded: every file of the page is cached when
// the worker is installed, and the glyph tables of other screen ratios (pramik-glyphs-<height>.bin)
// once the page has used them, so that a phone does not fetch the tables of every other screen.
// Requests go to the server first, so a newer build is taken as soon as it is served, and come
// from the cache when the server cannot be reached.
'use strict';

const kCacheName = 'pramik-@PRAMIK_SITE_VERSION@';
const kFiles = [
  'pramik.html',
  'pramik-page.js',
  'pramik-core.wasm',
  'LiberationSans-Regular.woff2',
  'LiberationSans-Bold.woff2',
  'cz.pramik.Pramik.svg',
  'manifest.webmanifest',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCacheName)
      .then((cache) => cache.addAll(kFiles))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name !== kCacheName).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() =>
        caches
          .match(request, { ignoreSearch: true })
          .then((cached) => cached || Response.error()),
      ),
  );
});
