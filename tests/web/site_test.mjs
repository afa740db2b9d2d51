// The site as a static server gives it, in the engine that PRAMIK_ENGINE names (chromium, firefox
// or webkit): a first visit fetches each file once, whether or not the server tags its files with
// an ETag, and the service worker, once updated, has dropped its own older cache and no other
// program's.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchEngine, miniBrowser, startXvfb, waitFor } from './engines.mjs';
import { kTypes, listenOnLoopback, serveSite, siteDir } from './support.mjs';

const engineName = process.env.PRAMIK_ENGINE || 'chromium';
// Generous: Firefox and WebKit take seconds to start under load.
const kTestTimeout = 120000;

// A static server as they usually are, serving a site written just now: the files with their
// types, Last-Modified the moment the server started (so a browser holds none of them fresh by
// its age alone), an ETag where `etag` says so, no word on caching, and 304 to a request whose
// copy is still the file; a folder's address gives its index.html. Counts the requests for each
// path, leaving out the browser's own questions whether its copy of an image is still the file
// (Chromium's install check asks so of the icon it already showed, on its own), and the paths
// answered in full.
function serveStatically({ etag }) {
  const modified = new Date(Math.floor(Date.now() / 1000) * 1000);
  const requests = new Map();
  const answered = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    response.on('finish', () => answered.add(name));
    const browsersOwn =
      request.headers['sec-fetch-dest'] === 'image' &&
      (request.headers['if-none-match'] !== undefined || request.headers['if-modified-since'] !== undefined);
    if (!browsersOwn) requests.set(name, (requests.get(name) ?? 0) + 1);
    const file = path.join(siteDir, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
    if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const bytes = fs.readFileSync(file);
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': modified.toUTCString(),
    };
    if (etag) headers.ETag = `"${crypto.createHash('sha1').update(bytes).digest('hex')}"`;
    const tags = request.headers['if-none-match'];
    const since = request.headers['if-modified-since'];
    const unchanged =
      tags !== undefined ? etag && tags.split(',').map((tag) => tag.trim()).includes(headers.ETag)
        : since !== undefined && modified <= new Date(since);
    if (unchanged) {
      response.writeHead(304, headers).end();
      return;
    }
    response.writeHead(200, headers).end(bytes);
  });
  return listenOnLoopback(server, { requests, answered });
}

const coreReady = (page) =>
  waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, {
    what: 'the core',
  });

// Resolves once the worker controls the page and its cache holds every one of `files`.
const workerKeeps = (page, files) =>
  waitFor(
    page,
    async (files) => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || navigator.serviceWorker.controller === null) return false;
      const kept = await Promise.all(files.map((file) => caches.match(file)));
      return kept.every((response) => response !== undefined);
    },
    files,
    { timeout: 60000, what: `the worker to keep ${files.join(', ')}` },
  );

// The files of the page that the worker keeps beside the page itself.
const kKeptFiles = [
  'pramik-page.js',
  'pramik-core.wasm',
  'LiberationSans-Regular.woff2',
  'LiberationSans-Bold.woff2',
  'cz.pramik.Pramik.svg',
  'manifest.webmanifest',
];
const kWorkerSource = fs.readFileSync(path.join(siteDir, 'service-worker.js'), 'utf8');
const kCacheName = kWorkerSource.match(/const kCacheName = '([^']+)'/)[1];
// The glyph tables of every ratio, which the worker keeps last, one at a time, once the page is
// idle.
const kGlyphTables = JSON.parse(
  kWorkerSource.match(/const kGlyphTables = (\[[^\]]*\]);/)[1].replaceAll("'", '"'),
);

// WebKit's WebDriver session is private: it keeps no HTTP cache, so its worker cannot but fetch
// every file again. A first visit is made in MiniBrowser as a user starts it, with a profile of
// its own, and is over once the server has answered the last glyph table the worker keeps: the
// worker asks for them one by one, after the page's every other request.
async function visitOnceInWebKit(server) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-webkit-'));
  const x = await startXvfb();
  const browser = spawn(process.env.PRAMIK_MINIBROWSER || miniBrowser(), [server.base], {
    stdio: 'ignore',
    env: { ...process.env, DISPLAY: x.display, HOME: home, XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_DATA_HOME: path.join(home, 'data'), XDG_CONFIG_HOME: path.join(home, 'config') },
  });
  try {
    const end = Date.now() + 60000;
    const last = `/${kGlyphTables.at(-1)}`;
    while (!server.answered.has(last)) {
      if (Date.now() > end) throw new Error(`the worker did not keep the page: ${JSON.stringify(Object.fromEntries(server.requests))}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  } finally {
    browser.kill();
    x.process.kill();
    fs.rmSync(home, { recursive: true, force: true });
  }
}

describe(`the site in ${engineName}`, () => {
  let engine;

  before(async () => {
    engine = await launchEngine(engineName);
  });

  after(async () => {
    await engine?.close();
  });

  // The first visit of a fresh origin, over once the worker keeps the page and `alsoKept`.
  async function visitOnce(server, ratio, alsoKept) {
    const other = ratio === 1 ? null : await launchEngine(engineName, { deviceScaleFactor: ratio });
    try {
      const page = await (other ?? engine).open(server.base);
      await coreReady(page);
      await workerKeeps(page, [server.base, ...kKeptFiles, ...alsoKept]);
      // The worker's last work on a first visit: every glyph table kept.
      await waitFor(page, () => performance.getEntriesByName('pramik:kept').length > 0, undefined, {
        timeout: 60000,
        what: 'the worker to keep every glyph table',
      });
      await page.close();
    } finally {
      await other?.close();
    }
  }

  // At ratio 2 the page also fetches the two glyph tables of that ratio, which the worker keeps.
  const kVisits = [
    { etag: true, ratio: 1, tables: [] },
    { etag: false, ratio: 1, tables: [] },
    { etag: false, ratio: 2, tables: ['pramik-glyphs-22.bin', 'pramik-glyphs-26.bin'] },
  ];
  for (const { etag, ratio, tables } of kVisits) {
    if (ratio !== 1 && engineName === 'webkit') continue;
    test(`a first visit at ratio ${ratio} fetches each file once, ${etag ? 'with' : 'without'} ETag`, { timeout: kTestTimeout }, async () => {
      const server = await serveStatically({ etag });
      try {
        if (engineName === 'webkit') await visitOnceInWebKit(server);
        else await visitOnce(server, ratio, tables);
        const counts = Object.fromEntries(server.requests);
        for (const file of ['/', 'service-worker.js', ...kKeptFiles, ...tables]) {
          const address = file.startsWith('/') ? file : `/${file}`;
          assert.equal(counts[address], 1, `${address} is fetched once: ${JSON.stringify(counts)}`);
        }
        for (const [address, count] of server.requests) {
          assert.equal(count, 1, `${address} is fetched once: ${JSON.stringify(counts)}`);
        }
      } finally {
        await server.close();
      }
    });
  }

  // Once visited, the page opens without the server under each of its addresses, whichever it was
  // visited by, and draws.
  test('after a visit the page starts and draws offline at the root, index.html and pramik.html', { timeout: kTestTimeout }, async () => {
    const server = await serveStatically({ etag: false });
    try {
      const page = await engine.open(server.base);
      await coreReady(page);
      await workerKeeps(page, [server.base, ...kKeptFiles]);
      await server.close();
      for (const address of ['pramik.html', 'index.html', '']) {
        const other = await engine.open(server.base + address);
        await coreReady(other);
        await other.click('#Button1');
        await waitFor(other, () => performance.getEntriesByName('pramik:drawn').length > 0, undefined, {
          what: `the drawing at ${address || 'the root'}`,
        });
        assert.equal(await other.evaluate(() => document.getElementById('obrazek').width), 649);
        await other.close();
      }
    } finally {
      await server.close();
    }
  });

  test('an updated worker drops its older cache and keeps every other program\'s', { timeout: kTestTimeout }, async () => {
    // The same worker as an older version, whose cache is named after that version.
    const kOlderCache = 'pramik-0.9.0';
    const extra = { 'service-worker.js': kWorkerSource.replaceAll(kCacheName, kOlderCache) };
    const server = await serveSite({ extra });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await coreReady(page);
      await workerKeeps(page, ['pramik.html']);
      assert.ok(await page.evaluate((name) => caches.has(name), kOlderCache));
      // Caches of other programs served from the same origin.
      const kForeign = ['jiny-program', 'pramik-poznamky'];
      await page.evaluate(async (names) => {
        for (const name of names) {
          const cache = await caches.open(name);
          await cache.put(`${name}/data.txt`, new Response(`the data of ${name}`));
        }
      }, kForeign);

      extra['service-worker.js'] = kWorkerSource;
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await waitFor(
        page,
        async ({ older, newer }) => !(await caches.has(older)) && (await caches.has(newer)),
        { older: kOlderCache, newer: kCacheName },
        { timeout: 60000, what: 'the updated worker to drop the older cache' },
      );
      const left = await page.evaluate(
        (names) =>
          Promise.all(
            names.map(async (name) => {
              if (!(await caches.has(name))) return null;
              const response = await (await caches.open(name)).match(`${name}/data.txt`);
              return response ? response.text() : null;
            }),
          ),
        kForeign,
      );
      assert.deepEqual(left, kForeign.map((name) => `the data of ${name}`));
      await page.close();
    } finally {
      await server.close();
    }
  });
});
