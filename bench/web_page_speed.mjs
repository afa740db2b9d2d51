// The browser edition's speed, measured and printed (not a test): the page's files compressed as
// a server would send them, the time from navigation to the window's first frame and to a usable
// core, and the time from the click on "Kreslení" to the painted canvas, with the Performance API
// in each engine: Debian's Chromium, Firefox ESR and WebKitGTK (tests/web/engines.mjs).
// Usage: node bench/web_page_speed.mjs SITE_DIR [RUNS] [ENGINE,...]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 15);
const engines = (process.argv[4] || 'chromium,firefox,webkit').split(',');
const { serveSite, siteDir } = await import('../tests/web/support.mjs');
const { launchEngine, waitFor } = await import('../tests/web/engines.mjs');

// What a first visit transfers: the page with its style, its script, the core, the two faces.
const kPageFiles = ['pramik.html', 'pramik-page.js', 'pramik-core.wasm',
  'LiberationSans-Regular.woff2', 'LiberationSans-Bold.woff2'];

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
console.log(`transfer (gzip): ${(gzip / 1024).toFixed(1)} KiB = ${(gzip / (200 * 1024)).toFixed(2)} of the 200 KB goal`);
// A screen whose ratio is not 1 also fetches the two glyph tables of its text scale, which the
// core does not carry: 11 and 13 px times the ratio.
for (const ratio of [2, 3]) {
  const files = [11, 13].map((height) => `pramik-glyphs-${height * ratio}.bin`);
  const glyphs = files
    .map((name) => zlib.gzipSync(fs.readFileSync(path.join(siteDir, name)), { level: 9 }).length)
    .reduce((sum, size) => sum + size, 0);
  console.log(`on a screen of ratio ${ratio}, ${files.join(' and ')} as well: ${((gzip + glyphs) / 1024).toFixed(1)} KiB (gzip) = ${((gzip + glyphs) / (200 * 1024)).toFixed(2)} of the goal`);
}

// The yardstick for start-up: a page with one line of text in the same face, served the same
// way, in the same browser. On a busy machine both slow down alike.
const kYardstick = `<!DOCTYPE html><html lang="cs"><meta charset="utf-8"><title>Pramik</title>
<style>@font-face{font-family:P;src:url(LiberationSans-Regular.woff2)}body{font:11px P}</style>
<p>Pramik</p></html>`;
// Two parts of the page on their own show how much of each goal the engine leaves to the page:
// the window as the page draws it, without its scripts (nothing waits for the core), and the
// yardstick that also compiles the core's WebAssembly and does nothing else with it.
const kWindowAlone = fs
  .readFileSync(path.join(siteDir, 'pramik.html'), 'utf8')
  .replace(/<script\b[^>]*>[\s\S]*?<\/script>/g, '');
const kCoreAlone = kYardstick.replace(
  '<p>',
  `<script>WebAssembly.compileStreaming(fetch('pramik-core.wasm'))
.then(() => performance.mark('pramik:compiled'))</script><p>`,
);
// Every run loads the files from the server: the service worker served here does nothing.
const server = await serveSite({
  extra: {
    'yardstick.html': kYardstick,
    'window-alone.html': kWindowAlone,
    'core-alone.html': kCoreAlone,
    'service-worker.js': '',
  },
});
const firstPaint = () => {
  const entry = performance.getEntriesByName('first-contentful-paint')[0];
  return entry ? entry.startTime : 0;
};

async function measure(engineName) {
  const engine = await launchEngine(engineName);
  const firstFrames = [];
  const readies = [];
  const draws = [];
  const yardsticks = [];
  const handlers = [];
  const windowsAlone = [];
  const coresAlone = [];
  try {
    for (let run = 0; run < runs; ++run) {
      const blank = await engine.open(`${server.base}yardstick.html?${run}`);
      await waitFor(blank, firstPaint, undefined, { what: 'the first frame' });
      yardsticks.push(await blank.evaluate(firstPaint));
      await blank.close();

      const windowAlone = await engine.open(`${server.base}window-alone.html?${run}`);
      await waitFor(windowAlone, firstPaint, undefined, { what: 'the first frame' });
      windowsAlone.push(await windowAlone.evaluate(firstPaint));
      await windowAlone.close();

      const coreAlone = await engine.open(`${server.base}core-alone.html?${run}`);
      await waitFor(coreAlone, () => performance.getEntriesByName('pramik:compiled').length > 0);
      coresAlone.push(
        await coreAlone.evaluate(() => performance.getEntriesByName('pramik:compiled')[0].startTime),
      );
      await coreAlone.close();

      const page = await engine.open(`${server.base}pramik.html?${run}`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0);
      await waitFor(page, firstPaint, undefined, { what: 'the first frame' });
      const start = await page.evaluate(() => ({
        firstFrame: performance.getEntriesByName('first-contentful-paint')[0].startTime,
        ready: performance.getEntriesByName('pramik:ready')[0].startTime,
      }));
      firstFrames.push(start.firstFrame);
      readies.push(start.ready);
      // The click's time as the browser stamps it, taken by the harness: from there to the mark
      // the page leaves once the canvas is painted ('pramik:drawn'), and from the mark it leaves
      // as the command starts ('pramik:draw'). The drawing's own time counts after the first one
      // (which also makes the bitmap).
      await page.evaluate(() => {
        window.clickTimes = [];
        document.addEventListener('click', (event) => window.clickTimes.push(event.timeStamp), true);
      });
      for (let i = 0; i < 6; ++i) {
        await page.click('#Button1');
        await waitFor(page, (count) => performance.getEntriesByName('pramik:drawn').length > count, i);
      }
      const measured = await page.evaluate(() => {
        const starts = performance.getEntriesByName('pramik:draw').map((entry) => entry.startTime);
        const ends = performance.getEntriesByName('pramik:drawn').map((entry) => entry.startTime);
        return ends.map((end, i) => ({ draw: end - window.clickTimes[i], handler: end - starts[i] }));
      });
      draws.push(...measured.slice(1).map((entry) => entry.draw));
      handlers.push(...measured.slice(1).map((entry) => entry.handler));
      // Leaving asks nothing once the program has ended.
      await page.evaluate(() => document.getElementById('Button3').click());
      await waitFor(page, () => document.getElementById('MessageBox').open);
      await page.press('Enter');
      await page.close();
    }
  } finally {
    await engine.close();
  }
  const yardstick = median(yardsticks);
  const firstFrame = median(firstFrames);
  const ready = median(readies);
  const draw = median(draws);
  console.log(`\n${engineName}:`);
  console.log(`  yardstick (one line of text in the face) to its first frame: ${yardstick.toFixed(1)} ms`);
  // Each run also gives its own ratio, the page against the yardstick loaded just before it: on a
  // machine whose load drifts, their median moves less than the ratio of the two medians.
  const paired = (values) => median(values.map((value, run) => value / yardsticks[run])).toFixed(2);
  console.log(`  navigation to the window's first frame: ${firstFrame.toFixed(1)} ms (median of ${runs}) = ${(firstFrame / yardstick).toFixed(2)} x the yardstick (goal 1.3); run by run ${paired(firstFrames)} x`);
  console.log(`  navigation to the core ready: ${ready.toFixed(1)} ms (median of ${runs}) = ${(ready / yardstick).toFixed(2)} x the yardstick (goal 1.5); run by run ${paired(readies)} x`);
  console.log(`  the window alone, without scripts, to its first frame: ${median(windowsAlone).toFixed(1)} ms = ${(median(windowsAlone) / yardstick).toFixed(2)} x; run by run ${paired(windowsAlone)} x`);
  console.log(`  the yardstick that only compiles the core, to the core compiled: ${median(coresAlone).toFixed(1)} ms = ${(median(coresAlone) / yardstick).toFixed(2)} x; run by run ${paired(coresAlone)} x`);
  console.log(`  Kreslení click to canvas painted: ${draw.toFixed(2)} ms (median of ${draws.length})`);
  console.log(`    of which the handler (validation, drawing, pixels onto the canvas): ${median(handlers).toFixed(2)} ms`);
}

try {
  for (const engineName of engines) await measure(engineName);
} finally {
  await server.close();
}
