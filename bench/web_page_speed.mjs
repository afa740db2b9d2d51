// The browser edition's speed, measured and printed (not a test): the page's files compressed as
// a server would send them, the time from navigation to the window's first frame and to a usable
// core, and the time from the click on "Kreslení" to the painted canvas, in Debian's Chromium
// with the Performance API. Usage: node bench/web_page_speed.mjs SITE_DIR [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 15);
const { coreReady, launchBrowser, serveSite, siteDir } = await import('../tests/web/support.mjs');

// What a first visit transfers: the page, its style and code, the core, the two faces.
const kPageFiles = ['pramik.html', 'pramik.css', 'pramik-page.js', 'pramik-description.js',
  'core-session.js', 'commands.js', 'windows.js', 'message-boxes.js', 'pramik-core.js',
  'pramik-core.wasm', 'LiberationSans-Regular.woff2', 'LiberationSans-Bold.woff2'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let raw = 0;
let gzip = 0;
let brotli = 0;
console.log('file                           raw     gzip -9   brotli');
for (const name of kPageFiles) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  const zipped = zlib.gzipSync(bytes, { level: 9 }).length;
  const squeezed = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
  }).length;
  raw += bytes.length;
  gzip += zipped;
  brotli += squeezed;
  console.log(`${name.padEnd(28)} ${String(bytes.length).padStart(8)} ${String(zipped).padStart(9)} ${String(squeezed).padStart(8)}`);
}
console.log(`${'total'.padEnd(28)} ${String(raw).padStart(8)} ${String(gzip).padStart(9)} ${String(brotli).padStart(8)}`);
console.log(`transfer (gzip): ${(gzip / 1024).toFixed(1)} KiB = ${(gzip / (400 * 1024)).toFixed(2)} of the 400 KB goal`);

// The yardstick for start-up: a page with one line of text in the same face, served the same
// way, in the same browser. On a busy machine both slow down alike.
const kYardstick = `<!DOCTYPE html><html lang="cs"><meta charset="utf-8"><title>Pramik</title>
<style>@font-face{font-family:P;src:url(LiberationSans-Regular.woff2)}body{font:11px P}</style>
<p>Pramik</p></html>`;
const server = await serveSite({ extra: { 'yardstick.html': kYardstick } });
const browser = await launchBrowser();
const firstFrames = [];
const readies = [];
const draws = [];
const yardsticks = [];
const handlers = [];
try {
  for (let run = 0; run < runs; ++run) {
    const blank = await browser.context.newPage();
    await blank.goto(server.base + 'yardstick.html');
    await blank.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    yardsticks.push(await blank.evaluate(() =>
      performance.getEntriesByName('first-contentful-paint')[0].startTime));
    await blank.close();

    // A fresh page each time, served from the local server (the service worker is bypassed so
    // every run loads the files from the server).
    const page = await browser.context.newPage();
    await page.route('**/service-worker.js', (route) => route.abort());
    await page.goto(server.base + 'pramik.html');
    await coreReady(page);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    // The click's time as the browser stamps it, taken by the harness: from there to the mark
    // the page leaves once the canvas is painted ('pramik:drawn'), and from the mark it leaves
    // as the command starts ('pramik:draw').
    await page.evaluate(() => {
      window.clickTimes = [];
      document.addEventListener('click', (event) => window.clickTimes.push(event.timeStamp), true);
    });
    const start = await page.evaluate(() => ({
      firstFrame: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      ready: performance.getEntriesByName('pramik:ready')[0].startTime,
    }));
    firstFrames.push(start.firstFrame);
    readies.push(start.ready);
    // The drawing's own time, after the first one (which also makes the bitmap).
    for (let i = 0; i < 6; ++i) {
      await page.click('#Button1');
      await page.waitForFunction((n) => performance.getEntriesByName('pramik:drawn').length > n, i);
    }
    const measured = await page.evaluate(() => {
      const starts = performance.getEntriesByName('pramik:draw').map((entry) => entry.startTime);
      const ends = performance.getEntriesByName('pramik:drawn').map((entry) => entry.startTime);
      return ends.map((end, i) => ({ draw: end - window.clickTimes[i], handler: end - starts[i] }));
    });
    draws.push(...measured.slice(1).map((entry) => entry.draw));
    handlers.push(...measured.slice(1).map((entry) => entry.handler));
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const yardstick = median(yardsticks);
console.log(`yardstick (one line of text in the face) to its first frame: ${yardstick.toFixed(1)} ms`);
const firstFrame = median(firstFrames);
const ready = median(readies);
const draw = median(draws);
console.log(`navigation to the window's first frame: ${firstFrame.toFixed(1)} ms (median of ${runs}) = ${(firstFrame / 300).toFixed(2)} of the 300 ms goal, ${(firstFrame / yardstick).toFixed(2)} x the yardstick`);
console.log(`navigation to the core ready: ${ready.toFixed(1)} ms (median of ${runs}) = ${(ready / 300).toFixed(2)} of the 300 ms goal, ${(ready / yardstick).toFixed(2)} x the yardstick`);
console.log(`Kreslení click to canvas painted: ${draw.toFixed(2)} ms (median of ${draws.length}) = ${(draw / 4).toFixed(2)} of the 4 ms goal`);
console.log(`  of which the handler (validation, drawing, pixels onto the canvas): ${median(handlers).toFixed(2)} ms`);
