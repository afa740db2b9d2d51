// Keeps the page working offline once it has been loaded: every file of the page is kept when the
// worker is installed, and the glyph tables of other screen ratios (pramik-glyphs-<height>.bin)
// once the page has used them, so that a phone does not fetch the tables of every other screen.
// Requests go to the server first, so a newer build is taken as soon as it is served, and come
// from the cache when the server cannot be reached.
'use strict';

const kCacheName = 'pramik-@PRAMIK_SITE_VERSION@';
// The names the worker's versions give their caches. The origin may serve other programs too (a
// static host's domain of one user), whose caches are theirs to keep.
const kOwnCacheName = /^pramik-[0-9]+(\.[0-9]+)*$/;
// The page's files but the page itself, which is kept under the address it was opened by: the
// site's root, index.html or pramik.html.
const kFiles = [
  'pramik-page.js',
  'pramik-core.wasm',
  'LiberationSans-Regular.woff2',
  'LiberationSans-Bold.woff2',
  'cz.pramik.Pramik.svg',
  'manifest.webmanifest',
];

// The addresses of the pages in the worker's scope that are open (on a first visit, the one that
// registered it), without their fragments.
async function openPages() {
  const clients = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const pages = clients
    .map((client) => client.url.split('#')[0])
    .filter((url) => url.startsWith(self.registration.scope));
  return pages.length > 0 ? [...new Set(pages)] : ['./'];
}

// On a first visit the page has just fetched every file it needs: they are taken from the
// browser's HTTP cache, as the page has them, and not fetched again, whatever the server says of
// their freshness. A newer version of the worker asks the server whether each file is still the
// one it has, so that it keeps the files of its own version.
self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      const firstVisit = !names.some((name) => kOwnCacheName.test(name));
      const cache = await caches.open(kCacheName);
      const files = [...(await openPages()), ...kFiles];
      const mode = firstVisit ? 'force-cache' : 'no-cache';
      await cache.addAll(files.map((file) => new Request(file, { cache: mode })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => kOwnCacheName.test(name) && name !== kCacheName)
            .map((name) => caches.delete(name)),
        ),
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
