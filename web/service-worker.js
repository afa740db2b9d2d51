// Keeps the page working offline once it has been loaded, at every screen ratio and under every
// address of the page: every file of the page is kept when the worker is installed, and the glyph
// tables of every ratio (pramik-glyphs-<height>.bin) once the page is idle, so that a phone on
// the first visit fetches only the two its screen uses before it can start.
//
// Requests are answered from the worker's cache first, without waiting on the network: a visited
// page starts as fast on a network that never answers as offline. A newer build is taken at the
// next start at the latest: each build's worker differs from the last (its cache is named after
// the build's files), the browser compares it with the one it has whenever the page is opened,
// and a newer one keeps the newer build's files, takes the page over once it has them all, and
// drops the older build's cache. A page is never started with files of two builds.
'use strict';

const kCacheName = '@PRAMIK_CACHE_NAME@';
// The names the worker's versions give their caches. The origin may serve other programs too (a
// static host's domain of one user), whose caches are theirs to keep.
const kOwnCacheName = /^pramik-[0-9]+(\.[0-9]+)*(-[0-9a-f]+)?$/;
// The page's files but the page itself, which is kept under the address it was opened by.
const kFiles = [
  'pramik-page.js',
  'pramik-core.wasm',
  'LiberationSans-Regular.woff2',
  'LiberationSans-Bold.woff2',
  'cz.pramik.Pramik.svg',
  'manifest.webmanifest',
];
// The addresses of the page: the site's root, index.html and pramik.html, all the same page.
const kPages = ['./', 'index.html', 'pramik.html'].map((page) => new URL(page, self.registration.scope).href);
// The glyph tables the core does not carry.
const kGlyphTables = [@PRAMIK_GLYPH_TABLES@];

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
// one it has, so that it keeps the files of its own build.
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

// The page, asked for by any of its addresses, is the same page: whichever of them is kept.
async function keptPage(cache, address) {
  if (!kPages.includes(address)) return undefined;
  for (const page of [address, ...kPages]) {
    const kept = await cache.match(page, { ignoreSearch: true });
    if (kept) return kept;
  }
  return undefined;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(kCacheName);
      const address = url.href.split(/[?#]/)[0];
      const kept =
        (await cache.match(request, { ignoreSearch: true })) ??
        (request.mode === 'navigate' ? await keptPage(cache, address) : undefined);
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    })(),
  );
});

// The page, once idle, asks for the glyph tables of every ratio: those not kept yet are fetched,
// one at a time, so as not to compete with the page, and each from the browser's HTTP cache
// where the page has fetched it already. The page is told once they are all kept: the last of
// the worker's work on a first visit.
async function keepGlyphTables(page) {
  const cache = await caches.open(kCacheName);
  for (const table of kGlyphTables) {
    if (await cache.match(table)) continue;
    try {
      await cache.add(new Request(table, { cache: 'force-cache' }));
    } catch {
      // The network has gone: the next idle page asks again.
      return;
    }
  }
  page?.postMessage('glyph-tables-kept');
}

self.addEventListener('message', (event) => {
  if (event.data === 'keep-glyph-tables') event.waitUntil(keepGlyphTables(event.source));
});
