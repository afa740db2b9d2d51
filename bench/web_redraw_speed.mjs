// The page's redraw after a ratio change with many lines drawn, measured and printed (not a test):
// 2,000 lines put on the page through its own fields and buttons ("Kreslení", then "Nové zadání"
// and "Kreslení" for each further line), then the window made narrower and wider, which in one
// column shows the picture at another width and so at another ratio, in Debian's Chromium,
// Firefox ESR and WebKitGTK (tests/web/engines.mjs), at each device pixel ratio given.
//
// Every figure is taken inside the page with what all three engines have: a heartbeat of chained
// zero-delay timers, whose gaps are the times the main thread was blocked; the time of each
// `resize` event; and each putImageData onto the canvas, followed by the frame that shows it.
// Where the page leaves the marks 'pramik:redraw' and 'pramik:redrawn' around the core's replay,
// their distance is printed as well (a page without them prints a dash).
//
//   ratio change   the viewport set to 700, 640, 600, 560, 620 and 680 CSS pixels wide (or the
//                  widths given), one at a time: the longest main-thread block from the resize
//                  until the page is quiet again, and the time from the resize event to the
//                  frame after the new bitmap
//   edge drag      the width changed in ten steps of 6 px, 16 ms apart, as an edge dragged from
//                  the first width to 60 px less and back, twice: the longest block, the busy
//                  time (the sum of all blocks longer than a frame, 16 ms) until the page is
//                  quiet, and the time from the first resize event to the frame after the last
//                  bitmap
//
// Usage: node bench/web_redraw_speed.mjs SITE_DIR [ENGINE,...] [RATIO,...] [WIDTH,...]
//   e.g. node bench/web_redraw_speed.mjs build-web/site chromium,firefox,webkit 1,2
// SITE_DIR is any built site (make web-build's build-web/site, or an older commit's); WebKitGTK
// runs at whole ratios only. Other widths compare pages that show the picture at other sizes at
// the same bitmaps: the redraw's cost grows with the bitmap's area.
import os from 'node:os';
import path from 'node:path';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const engines = (process.argv[3] || 'chromium,firefox,webkit').split(',');
const ratios = (process.argv[4] || '1,2').split(',').map(Number);
const { serveSite } = await import('../tests/web/support.mjs');
const { launchEngine, waitFor, webKitRatios } = await import('../tests/web/engines.mjs');

const kLines = 2000;
// The fields by role (a, b, Xmin, Xmax, Ymin, Ymax) and the buttons, as every page so far has
// named them.
const kFields = ['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7'];
const kHeight = 768;
const kStartWidth = 1024;
const kRatioWidths = (process.argv[5] || '700,640,600,560,620,680').split(',').map(Number);
const kDragSteps = 10;
const kDragStep = 6;
const kDragInterval = 16;
const kDrags = [0, -60, 0, -60, 0].map((offset) => kRatioWidths[0] + offset);
// The page is quiet once nothing has been put on the canvas and no block has begun for this long.
const kQuiet = 400;
// A ratio change that gives the same scale redraws nothing: given up on after this long.
const kNoRedraw = 3000;

function median(values) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
const worst = (values) => (values.length === 0 ? NaN : Math.max(...values));
const ms = (value) => (Number.isFinite(value) ? value.toFixed(1) : '-').padStart(8);

// In the page: the heartbeat, the resize events, the bitmaps put on the canvas and the frames
// that show them.
function instrument() {
  const bench = { gaps: [], resizes: [], puts: [] };
  window.pramikBench = bench;
  let last = performance.now();
  const beat = () => {
    const now = performance.now();
    // Gaps of a timer's usual clamp and less are the heartbeat itself.
    if (now - last > 8) bench.gaps.push([last, now]);
    last = now;
    setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  bench.lastBeat = () => last;
  // The event's own time: the page's handler (registered first) may have run long before ours.
  window.addEventListener('resize', (event) => {
    bench.resizes.push(Math.min(event.timeStamp, performance.now()));
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function putImageData(...args) {
    put.apply(this, args);
    const record = { at: performance.now(), width: this.canvas.width, shown: null };
    bench.puts.push(record);
    // After the next frame's rendering, the first task to run.
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        record.shown = performance.now();
      };
      channel.port2.postMessage(0);
    });
  };
}

// In the page: the lines from..to-1, each typed into the fields and drawn with the page's own
// buttons, each command awaited. The commands' promises settle without a task between them, so
// a few lines go by before the engine is let render (which in WebKitGTK under Xvfb would take
// most of the time).
async function drawLines({ from, to, fields }) {
  const byId = (id) => document.getElementById(id);
  const [a, b, ...limits] = fields.map(byId);
  const nextTask = () =>
    new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  // Enough turns of the microtask queue for a command's handler to run to its end.
  const settle = async () => {
    for (let i = 0; i < 50; ++i) await null;
  };
  const drawn = () => performance.getEntriesByName('pramik:drawn').length;
  for (let k = from; k < to; ++k) {
    if (k === 0) {
      ['-5', '5', '-10', '10'].forEach((text, i) => {
        limits[i].value = text;
      });
    } else {
      byId('Button2').click();
      await settle();
      if (a.value !== '' || !limits[0].readOnly) throw new Error(`line ${k}: no new input`);
    }
    const slope = (k % 19) - 9;
    a.value = `${slope === 0 ? 5 : slope}.5`;
    b.value = String((k % 13) - 6);
    const before = drawn();
    byId('Button1').click();
    await settle();
    // The first drawing at a ratio may wait for its glyph tables.
    const end = performance.now() + 10000;
    while (drawn() === before) {
      if (byId('MessageBox').open) throw new Error(`line ${k}: ${byId('MessageBox').textContent}`);
      if (performance.now() > end) throw new Error(`line ${k} was not drawn`);
      await nextTask();
    }
    await settle();
    if (k % 10 === 9) await nextTask();
  }
}

// In the page: from `since` on, whether the page is quiet, and what happened.
function quietSince({ since, quiet, noRedraw }) {
  const bench = window.pramikBench;
  const now = performance.now();
  const puts = bench.puts.filter((put) => put.at >= since);
  const lastPut = puts.length ? puts[puts.length - 1] : null;
  const lastGap = bench.gaps.length ? bench.gaps[bench.gaps.length - 1][1] : 0;
  if (lastPut && lastPut.shown === null) return null;
  const resizes = bench.resizes.filter((t) => t >= since);
  const lastEvent = Math.max(since, lastPut ? lastPut.shown : 0, lastGap, ...resizes);
  if (now - lastEvent < quiet) return null;
  if (!lastPut && now - since < noRedraw) return null;
  const gaps = bench.gaps
    .filter(([, end]) => end > since)
    .map(([start, end]) => [start, end, end - start]);
  const marks = (name) =>
    performance
      .getEntriesByName(name)
      .map((entry) => entry.startTime)
      .filter((t) => t >= since);
  const redrawn = marks('pramik:redrawn');
  const redraws = marks('pramik:redraw');
  const replays = redrawn.map((end) => end - Math.max(...redraws.filter((start) => start <= end)));
  return {
    longest: Math.max(0, ...gaps.map(([, , gap]) => gap)),
    busy: gaps.reduce((sum, [, , gap]) => sum + (gap > 16 ? gap : 0), 0),
    resizes: resizes.length,
    viewport: innerWidth,
    firstResize: resizes.length ? resizes[0] : null,
    bitmaps: puts.map((put) => ({ at: put.at, shown: put.shown, width: put.width })),
    replays: performance.getEntriesByName('pramik:redraw').length ? replays : null,
  };
}

// Sets the viewport's width in CSS pixels, each engine through its driver.
function resizer(engineName, page, ratio) {
  if (engineName === 'chromium') {
    return (width) => page.native.setViewportSize({ width, height: kHeight });
  }
  if (engineName === 'firefox') {
    return (width) => page.native.setViewport({ width, height: kHeight, deviceScaleFactor: ratio });
  }
  // WebKitGTK: the window's outer size, frame and toolbar added.
  const window = page.native.manage().window();
  let frame = null;
  return async (width) => {
    if (frame === null) {
      const outer = await window.getRect();
      const inner = await page.evaluate(() => [innerWidth, innerHeight]);
      frame = [outer.width - inner[0], outer.height - inner[1]];
    }
    await window.setRect({ width: width + frame[0], height: kHeight + frame[1] });
  };
}

async function settle(page, since) {
  await waitFor(page, quietSince, { since, quiet: kQuiet, noRedraw: kNoRedraw }, {
    timeout: 60000,
    what: 'the page to be quiet',
  });
  return page.evaluate(quietSince, { since, quiet: 0, noRedraw: 0 });
}

async function measure(engineName, ratio, server) {
  const engine = await launchEngine(engineName, {
    viewport: { width: kStartWidth, height: kHeight },
    deviceScaleFactor: ratio,
  });
  try {
    const page = await engine.open(`${server.base}pramik.html`);
    await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, {
      timeout: 30000,
      what: 'the core',
    });
    const loadStart = Date.now();
    // Every line drawn leaves one 'pramik:drawn'.
    const linesDrawn = () =>
      page.evaluate(() => performance.getEntriesByName('pramik:drawn').length);
    for (let from = 0; from < kLines; from = await linesDrawn()) {
      try {
        await page.evaluate(drawLines, { from, to: Math.min(kLines, from + 100), fields: kFields });
      } catch (error) {
        // WebKitWebDriver now and then loses the answer of a script that went on to its end:
        // the lines drawn by then are kept, once no more are being drawn.
        if (!/parse script result/.test(error.message)) throw error;
        for (let last = -1, now = await linesDrawn(); now !== last; now = await linesDrawn()) {
          last = now;
          await new Promise((resolve) => setTimeout(resolve, 500));
        }
      }
    }
    const loading = (Date.now() - loadStart) / 1000;
    await page.evaluate(instrument);
    const resize = resizer(engineName, page, ratio);
    const now = () => page.evaluate(() => performance.now());

    // The first narrow width from the desktop's, then one ratio change at a time.
    const changes = [];
    for (const width of kRatioWidths) {
      const since = await now();
      await resize(width);
      changes.push({ width, ...(await settle(page, since)) });
    }

    const drags = [];
    for (let i = 0; i + 1 < kDrags.length; ++i) {
      const [from, to] = [kDrags[i], kDrags[i + 1]];
      const step = to > from ? kDragStep : -kDragStep;
      const since = await now();
      const started = Date.now();
      const steps = [];
      for (let s = 1; s <= kDragSteps; ++s) {
        const wait = started + (s - 1) * kDragInterval - Date.now();
        if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
        // The steps are not awaited one by one: a user's hand does not wait for the page. (Firefox
        // answers only some of a quick burst of viewport changes, though it applies them all: the
        // last width reached in the page is what counts.)
        steps.push(resize(from + s * step).catch(() => {}));
      }
      const issued = Date.now() - started;
      await waitFor(page, (width) => innerWidth === width, to, {
        timeout: 60000,
        what: `the width of ${to} px`,
      });
      const applied = Date.now() - started;
      drags.push({ from, to, issued, applied, ...(await settle(page, since)) });
    }
    await page.evaluate(() => {
      window.onbeforeunload = null;
    });
    await page.close();
    return { loading, changes, drags };
  } finally {
    await engine.close();
  }
}

function report(engineName, ratio, { loading, changes, drags }) {
  const redrawn = changes.filter((change) => change.bitmaps.length > 0);
  const toShown = redrawn
    .filter((change) => change.firstResize !== null)
    .map((change) => change.bitmaps[change.bitmaps.length - 1].shown - change.firstResize);
  const replays = changes.every((change) => change.replays === null)
    ? []
    : changes.flatMap((change) => change.replays ?? []);
  const load = os.loadavg().map((value) => value.toFixed(2)).join(' ');
  console.log(`\n${engineName} at device pixel ratio ${ratio}: ${kLines} lines drawn in ` +
    `${loading.toFixed(1)} s (load average ${load})`);
  const viewports = changes.map((change) => change.viewport).join(', ');
  const count = `${redrawn.length} of ${changes.length} redrawn`;
  console.log(`  ratio change (viewport ${viewports} px; ${count})`);
  console.log(`${' '.repeat(48)}  median   worst`);
  const row = (label, values) =>
    console.log(`    ${label.padEnd(44)}${ms(median(values))}${ms(worst(values))} ms`);
  row('main thread blocked (longest block)', changes.map((change) => change.longest));
  row('resize event to the new bitmap shown', toShown);
  row('replay alone (page marks)', replays);
  console.log(`  edge drag (${kDragSteps} steps of ${kDragStep} px every ${kDragInterval} ms, ` +
    `${drags.map((drag) => `${drag.from}->${drag.to}`).join(', ')})`);
  console.log(`    steps issued in ${drags.map((drag) => drag.issued).join(', ')} ms, ` +
    `applied by the browser in ${drags.map((drag) => drag.applied).join(', ')} ms`);
  row('longest freeze', drags.map((drag) => drag.longest));
  row('busy (blocks > 16 ms, summed)', drags.map((drag) => drag.busy));
  row('first resize event to the last bitmap shown', drags
    .filter((drag) => drag.bitmaps.length > 0 && drag.firstResize !== null)
    .map((drag) => drag.bitmaps[drag.bitmaps.length - 1].shown - drag.firstResize));
  console.log(`    resize events seen: ${drags.map((drag) => drag.resizes).join(', ')}; ` +
    `bitmaps put: ${drags.map((drag) => drag.bitmaps.length).join(', ')}`);
  const each = changes.map((change) => {
    const bitmap = change.bitmaps.length ? change.bitmaps[change.bitmaps.length - 1] : null;
    const made = bitmap ? ` -> ${bitmap.width} px bitmap` : ' (no redraw)';
    return `${change.width} px ${change.longest.toFixed(0)} ms${made}`;
  });
  console.log(`    per ratio change: ${each.join('; ')}`);
}

// Every run loads the files from the server: the service worker served here does nothing.
const server = await serveSite({ extra: { 'service-worker.js': '' } });
try {
  for (const engineName of engines) {
    for (const ratio of ratios) {
      if (engineName === 'webkit' && !webKitRatios(ratio)) {
        console.log(`\n${engineName} at device pixel ratio ${ratio}: not measured (whole ratios)`);
        continue;
      }
      report(engineName, ratio, await measure(engineName, ratio, server));
    }
  }
} finally {
  await server.close();
}
