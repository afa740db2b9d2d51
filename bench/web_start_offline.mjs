// A visited page's start without a network, measured and printed (not a test): once the page has
// been visited and its worker keeps it, the time from navigation to a usable core (the page's
// "pramik:ready" mark) when the server is gone (every connection refused: offline) against when
// it takes every connection and never answers (a school's overloaded Wi-Fi). The goal: on the
// network that never answers the page starts within 1.2 times its offline start. The same
// origin serves all three ways, one after another, in each engine (tests/web/engines.mjs).
// Usage: node bench/web_start_offline.mjs SITE_DIR [RUNS] [ENGINE,...]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 11);
const engines = (process.argv[4] || 'chromium,firefox,webkit').split(',');
const { kTypes, listenOnLoopback, siteDir } = await import('../tests/web/support.mjs');
const { launchEngine, waitFor } = await import('../tests/web/engines.mjs');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The site, served, gone or silent as `network.mode` says: 'serve', 'refuse' (the connection is
// closed at once) or 'silent' (the connection is taken and nothing ever comes back).
const network = { mode: 'serve' };
const silent = new Set();
const server = http.createServer((request, response) => {
  // A connection the browser kept from before goes silent or away too.
  if (network.mode === 'refuse') {
    request.socket.destroy();
    return;
  }
  if (network.mode === 'silent') {
    silent.add(request.socket);
    return;
  }
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(siteDir, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
  if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
server.on('connection', (socket) => {
  if (network.mode === 'refuse') socket.destroy();
  else if (network.mode === 'silent') {
    silent.add(socket);
    socket.on('close', () => silent.delete(socket));
    socket.pause();
  }
});
const site = await listenOnLoopback(server);

const ready = (page) =>
  waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, {
    timeout: 60000,
    what: 'the core',
  });
const readyTime = (page) => page.evaluate(() => performance.getEntriesByName('pramik:ready')[0].startTime);

for (const engineName of engines) {
  const engine = await launchEngine(engineName);
  try {
    network.mode = 'serve';
    const page = await engine.open(site.base);
    await ready(page);
    // The visit is over once the worker keeps the page.
    await waitFor(
      page,
      async () => navigator.serviceWorker.controller !== null && (await caches.match('pramik-core.wasm')) !== undefined,
      undefined,
      { timeout: 60000, what: 'the worker to keep the page' },
    );
    const times = { refuse: [], silent: [] };
    for (let run = 0; run < runs; ++run) {
      for (const mode of ['refuse', 'silent']) {
        network.mode = mode;
        const started = await engine.open(site.base);
        await ready(started);
        times[mode].push(await readyTime(started));
        await started.close();
        for (const socket of silent) socket.destroy();
      }
    }
    const offline = median(times.refuse);
    const unanswering = median(times.silent);
    console.log(
      `${engineName.padEnd(9)} start, median of ${runs}: offline ${offline.toFixed(1)} ms, ` +
        `on a network that never answers ${unanswering.toFixed(1)} ms = ` +
        `${(unanswering / offline).toFixed(2)} x offline (goal: at most 1.2)`,
    );
  } finally {
    network.mode = 'serve';
    await engine.close();
  }
}
await site.close();
