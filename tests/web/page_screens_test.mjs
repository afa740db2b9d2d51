// The page on phones, tablets, laptops and under a browser zoom, in the engine that PRAMIK_ENGINE
// names (chromium, firefox or webkit): the layout the screen calls for, chosen before the first
// paint; every control within reach and, in the narrow layouts, large enough to touch; nothing to
// scroll sideways; and a pupil's path: type b, press Kreslení, and the whole picture is in view
// without scrolling, its bitmap as many pixels as it is shown at, pramik-plot's at that ratio. A browser zoom of z shows the page in a viewport z times smaller at z times the pixel
// ratio, which is how the screens below zoom it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

import { launchEngine, waitFor, webKitRatios } from './engines.mjs';
import { canvasPicture, description, pictureDifferences, plotPicture, serveSite, siteDir } from './support.mjs';

const engineName = process.env.PRAMIK_ENGINE || 'chromium';
const { mainWindow } = description;
const kTestTimeout = 180000;

// The screens, by viewport in CSS pixels and device pixels per CSS pixel. `mobile` is a phone or a
// tablet, whose taps are touches (Chromium plays it; the others are desktop browsers of that
// size). WebKitGTK is driven at whole ratios only, and MiniBrowser's window is no narrower than its
// toolbar: a phone's width is out of its reach.
// `layout` is the one the screen calls for: the desktop window, one column, or the fields beside
// the picture.
const kScreens = [
  { name: 'a phone of 360 x 640 at 2', width: 360, height: 640, ratio: 2, mobile: true, layout: 'column' },
  { name: 'a phone held sideways, 640 x 360 at 2', width: 640, height: 360, ratio: 2, mobile: true, layout: 'beside' },
  { name: 'a phone of 390 x 844 at 3', width: 390, height: 844, ratio: 3, mobile: true, layout: 'column' },
  { name: 'a phone held sideways, 844 x 390 at 3', width: 844, height: 390, ratio: 3, mobile: true, layout: 'beside' },
  { name: 'a phone of 412 x 915 at 2.625', width: 412, height: 915, ratio: 2.625, mobile: true, only: 'chromium', layout: 'column' },
  { name: 'half a laptop, 683 x 768 at 1', width: 683, height: 768, ratio: 1, layout: 'column' },
  { name: 'a tablet of 768 x 1024 at 2', width: 768, height: 1024, ratio: 2, mobile: true, layout: 'column' },
  { name: 'a tablet held sideways, 1024 x 768 at 2', width: 1024, height: 768, ratio: 2, mobile: true, layout: 'desktop' },
  { name: 'a laptop of 1366 x 768 at 1', width: 1366, height: 768, ratio: 1, layout: 'desktop' },
  { name: '1366 x 768 at 125 %', width: 1093, height: 540, ratio: 1.25, layout: 'desktop' },
  { name: '1280 x 800 zoomed to 200 %', width: 640, height: 400, ratio: 2, zoom: 2, layout: 'beside' },
  { name: '1280 x 800 zoomed to 400 %', width: 320, height: 200, ratio: 4, zoom: 4, layout: 'column' },
  // A column narrower than the laid-out picture on a screen of ratio 1: a ratio below 1.
  { name: 'a narrow window of 480 x 640 at 1', width: 480, height: 640, ratio: 1, layout: 'column' },
].filter((screen) => (!screen.only || screen.only === engineName) && (engineName !== 'webkit' || webKitRatios(screen.ratio)));

// The window stands as laid out where the viewport is as wide as the window at its place and tall
// enough for its picture; a shorter one scrolls.
const isDesktop = (screen) => screen.width >= 800 && screen.height >= 500;

const kLaidOutPictureWidth = mainWindow.controls.find((control) => control.kind === 'picture').place[2];
const kLaidOutFieldFont = mainWindow.controls.find((control) => control.kind === 'entryField').font.pixelHeight;
const kMainIds = [`${mainWindow.name}Close`, ...mainWindow.menu.items.map((item) => item.name),
  ...mainWindow.controls.map((control) => control.id)];

// Each element's place, and what is wrong with it on this screen: not wholly within the
// viewport's width (or, on the desktop, its height), outside the page, covered where it is
// tapped, or in one column smaller than a fingertip.
function placesAndProblems({ ids, selector, narrow, fixed }) {
  const elements = ids.map((id) => document.getElementById(id));
  if (selector) elements.push(...document.querySelectorAll(selector));
  const root = document.documentElement;
  const problems = [];
  const places = {};
  for (const element of elements) {
    const name = element.id || element.textContent;
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = element.getBoundingClientRect();
    // A window over the page stands in the viewport; the page's controls, in the page.
    const [x, y] = fixed ? [0, 0] : [scrollX, scrollY];
    places[name] = [r.left + x, r.top + y, r.width, r.height];
    const top = r.top + y;
    const bottom = r.bottom + y;
    const lowest = fixed ? innerHeight : root.scrollHeight;
    if (r.left < -0.5 || r.right > root.clientWidth + 0.5 || top < -0.5 || bottom > lowest + 0.5) {
      problems.push(`${name} at ${[r.left, top, r.right, bottom].map(Math.round)}`);
    }
    if (element.localName !== 'canvas' && r.width > 0) {
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (!element.contains(hit) && !hit?.contains(element)) problems.push(`${name} covered by ${hit?.id}`);
    }
    const target = element.matches('button, input, textarea');
    if (narrow && target && (r.width < 44 - 0.01 || r.height < 44 - 0.01)) {
      problems.push(`${name} is ${r.width} x ${r.height}, less than 44 x 44`);
    }
    if (narrow && element.matches('input') && parseFloat(getComputedStyle(element).fontSize) < 16) {
      problems.push(`${name} has ${getComputedStyle(element).fontSize} text`);
    }
  }
  if (root.scrollWidth > root.clientWidth) problems.push(`the page scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);
  scrollTo(0, 0);
  return { places, problems };
}

describe(`the page's two layouts in ${engineName}`, () => {
  let server;

  before(async () => {
    // The page without its scripts: the layout the browser chooses before any script has run.
    const page = fs.readFileSync(path.join(siteDir, 'pramik.html'), 'utf8');
    server = await serveSite({
      extra: { 'without-scripts.html': page.replace(/<script\b[^>]*>[\s\S]*?<\/script>/g, '') },
    });
  });

  after(async () => {
    await server?.close();
  });

  for (const screen of kScreens) {
    test(screen.name, { timeout: kTestTimeout }, async (t) => {
      const narrow = !isDesktop(screen);
      assert.equal(screen.layout === 'desktop', !narrow, 'the screens above are told apart at 800 x 500');
      const touch = Boolean(screen.mobile) && engineName === 'chromium';
      const engine = await launchEngine(engineName, {
        viewport: { width: screen.width, height: screen.height },
        deviceScaleFactor: screen.ratio,
        mobile: touch,
      });
      try {
        const bare = await engine.open(`${server.base}without-scripts.html`);
        const before = await bare.evaluate(placesAndProblems, { ids: kMainIds, narrow });
        await bare.close();

        const page = await engine.open(`${server.base}pramik.html`);
        await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
        const press = (selector) => (touch ? page.tap(selector) : page.click(selector));
        const viewportWidth = await page.evaluate(() => innerWidth);
        if (engineName === 'webkit' && viewportWidth > screen.width) {
          t.skip(`MiniBrowser's window is no narrower than ${viewportWidth} px`);
          return;
        }
        assert.equal(viewportWidth, screen.width, 'the viewport is the screen\'s');

        // The layout the screen calls for, as the browser chose it without the scripts, unmoved
        // once they have run and the faces have arrived: when the page is idle.
        await waitFor(page, () => performance.getEntriesByName('pramik:idle').length > 0, undefined, { what: 'the page idle' });
        const shown = await page.evaluate(placesAndProblems, { ids: kMainIds, narrow });
        assert.deepEqual(shown.problems, []);
        const firstField = shown.places[description.fieldsByRole[0]];
        if (screen.layout === 'column') {
          assert.ok(shown.places.obrazek[0] < firstField[0], 'the picture stands across the column');
        } else {
          assert.ok(shown.places.obrazek[0] >= firstField[0] + firstField[2], 'the picture stands right of the fields');
        }
        for (const [id, place] of Object.entries(before.places)) {
          assert.deepEqual(shown.places[id].map(Math.round), place.map(Math.round), `${id} moved`);
        }
        if (!narrow) {
          const picture = mainWindow.controls.find((control) => control.kind === 'picture');
          assert.deepEqual(shown.places.obrazek.slice(2), picture.place.slice(2));
        }
        if (engineName === 'chromium') {
          // Every shift from the page's start to its idle mark: the buffered entries, and those
          // of the frame the mark was made in, reported by the next.
          const shift = await page.evaluate(
            () =>
              new Promise((resolve) => {
                let total = 0;
                const add = (entries) => {
                  for (const entry of entries) if (!entry.hadRecentInput) total += entry.value;
                };
                const observer = new PerformanceObserver((list) => add(list.getEntries()));
                observer.observe({ type: 'layout-shift', buffered: true });
                requestAnimationFrame(() =>
                  requestAnimationFrame(() => {
                    add(observer.takeRecords());
                    observer.disconnect();
                    resolve(total);
                  }),
                );
              }),
          );
          assert.ok(shift < 0.05, `cumulative layout shift ${shift}`);
        }
        // A zoom zooms: the text is at least as many CSS pixels as at 100 %, so z times larger.
        const fieldFont = await page.evaluate(
          (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize),
          description.fieldsByRole[0],
        );
        assert.ok(fieldFont >= kLaidOutFieldFont, `the fields' text is ${fieldFont} px`);

        // A pupil's path from the top of the page: b typed, Kreslení pressed, and the whole picture
        // is in view, where the desktop window keeps its places; the bitmap is the picture's shown
        // size in device pixels, pramik-plot's at that ratio.
        const b = description.fieldsByRole[1];
        await page.evaluate(() => scrollTo(0, 0));
        await press(`#${b}`);
        await page.evaluate((id) => document.getElementById(id).select(), b);
        await page.type('4');
        await press('#Button1');
        await waitFor(page, () => performance.getEntriesByName('pramik:drawn').length > 0, undefined, { what: 'the drawing' });
        const inView = () => {
          const r = document.getElementById('obrazek').getBoundingClientRect();
          const view = window.visualViewport;
          const [left, top, width, height] = view
            ? [view.offsetLeft, view.offsetTop, view.width, view.height]
            : [0, 0, innerWidth, innerHeight];
          return r.left >= left - 0.5 && r.top >= top - 0.5 && r.right <= left + width + 0.5 && r.bottom <= top + height + 0.5;
        };
        try {
          await waitFor(page, inView, undefined, { timeout: 5000, what: 'the picture in view' });
        } catch (error) {
          const where = await page.evaluate(() => [document.getElementById('obrazek').getBoundingClientRect(), innerWidth, innerHeight]);
          throw new Error(`${error.message}: ${JSON.stringify(where)}`);
        }
        if (!narrow) {
          const places = await page.evaluate(placesAndProblems, { ids: kMainIds, narrow });
          for (const [id, place] of Object.entries(before.places)) {
            assert.deepEqual(places.places[id].map(Math.round), place.map(Math.round), `${id} moved`);
          }
        }
        const drawn = await page.evaluate((laidOut) => {
          const canvas = document.getElementById('obrazek');
          const r = canvas.getBoundingClientRect();
          return {
            bitmap: [canvas.width, canvas.height],
            device: [r.width * devicePixelRatio, r.height * devicePixelRatio],
            ratio: (r.width * devicePixelRatio) / laidOut,
          };
        }, kLaidOutPictureWidth);
        // Shown in whole device pixels: the bitmap is never resampled by a pixel's fraction.
        for (const i of [0, 1]) {
          assert.ok(Math.abs(drawn.bitmap[i] - drawn.device[i]) < 0.5, JSON.stringify(drawn));
        }
        const differences = pictureDifferences(
          await canvasPicture(page),
          plotPicture([`--scale=${drawn.ratio}`, '--line=-2,4']),
        );
        assert.deepEqual(differences, [], `the canvas differs from pramik-plot --scale=${drawn.ratio}`);

        await press(`#${mainWindow.menu.items[0].name}`);
        await waitFor(page, () => document.getElementById('Form2').open, undefined, { what: 'the About window' });
        const about = await page.evaluate(placesAndProblems, {
          ids: ['Form2', 'Form2Close', 'Memo1', 'Form2Button1'],
          narrow,
          fixed: true,
        });
        assert.deepEqual(about.problems, []);
        await press('#Form2Button1');
        await waitFor(page, () => !document.getElementById('Form2').open, undefined, { what: 'the About window to close' });

        // The table of values, from the picture's menu: beside the window where the screen holds
        // it whole (1198 x 574 CSS px), a panel at the right edge on a smaller desktop screen, a
        // sheet over the lower part of the screen in the narrow layouts; its menu items and
        // button within reach.
        await page.evaluate(() => document.getElementById('obrazek').focus());
        await page.press('Shift+F10');
        await waitFor(page, () => !document.getElementById('PopupMenu1').hidden, undefined, { what: 'the picture menu' });
        const menu = await page.evaluate(placesAndProblems, {
          ids: ['Kopirovatobrazek1', 'Kopirovatodkaz1', 'Ulozitobrazek1', 'Tabulkahodnot1', 'Tisk1'],
          narrow,
          fixed: true,
        });
        assert.deepEqual(menu.problems, []);
        // Up comes round to the last item, Tisk…, and once more to Tabulka hodnot.
        await page.press('ArrowUp');
        await page.press('ArrowUp');
        await page.press('Enter');
        await waitFor(page, () => document.getElementById('Form3').open, undefined, { what: 'the table window' });
        const table = await page.evaluate(placesAndProblems, {
          ids: ['Form3', 'Form3Close', 'Tabulka1', 'Form3Button1'],
          narrow,
          fixed: true,
        });
        assert.deepEqual(table.problems, []);
        // The media queries measure the viewport with its scroll bars, the sheet spans it without.
        const [innerSize, clientSize] = await page.evaluate(() => [
          [innerWidth, innerHeight],
          [document.documentElement.clientWidth, document.documentElement.clientHeight],
        ]);
        const [left, top, width, height] = table.places.Form3.map(Math.round);
        if (narrow) {
          assert.deepEqual([left, width, top + height], [0, ...clientSize], 'the table is a sheet across the bottom');
        } else if (innerSize[0] >= 1198 && innerSize[1] >= 574) {
          assert.deepEqual([left, top, width, height], [806, 3, 392, 571], 'the table window stands at its place');
        } else {
          // A panel down the right edge, the fields and buttons on the left in reach.
          assert.deepEqual([left + width, top, width, height], [clientSize[0], 0, 392, Math.min(571, clientSize[1])],
            'the table is a panel at the right edge');
        }
        await press('#Form3Button1');
        await waitFor(page, () => !document.getElementById('Form3').open, undefined, { what: 'the table window to close' });

        await press('#Button3');
        await waitFor(page, () => document.getElementById('MessageBox').open, undefined, { what: 'the box' });
        const box = await page.evaluate(placesAndProblems, {
          ids: ['MessageBox', 'MessageBoxClose'],
          selector: '#MessageBoxButtons button',
          narrow,
          fixed: true,
        });
        assert.deepEqual(box.problems, []);
        await press('#MessageBoxButtons button:last-child');
        await waitFor(page, () => !document.getElementById('MessageBox').open, undefined, { what: 'the box to close' });
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('Form1')).display !== 'none'), true,
          'No keeps the program running');
        await page.close();
      } finally {
        await engine.close();
      }
    });
  }

  // A window edge dragged: many resizes in a row redraw the picture once, at the last width.
  test('a burst of resizes redraws the picture once, at the last width', { timeout: kTestTimeout }, async () => {
    const engine = await launchEngine(engineName, { viewport: { width: 683, height: 768 } });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
      await page.click('#Button1');
      await waitFor(page, () => performance.getEntriesByName('pramik:drawn').length > 0, undefined, { what: 'the drawing' });
      await waitFor(page, () => performance.getEntriesByName('pramik:idle').length > 0, undefined, { what: 'the page idle' });
      const redrawn = await page.evaluate(async () => {
        const count = () => performance.getEntriesByName('pramik:redrawn').length;
        const last = (name) => performance.getEntriesByName(name).at(-1)?.startTime ?? -1;
        const before = count();
        const window = document.getElementById('Form1');
        for (let i = 0; i < 10; ++i) {
          window.style.width = `${760 - 5 * i}px`;
          window.getBoundingClientRect();
          dispatchEvent(new Event('resize'));
        }
        // The redraw may first wait for the glyph tables of the new ratio to arrive; then the
        // page is idle again, after its last redraw, with no other asked for.
        const end = performance.now() + 20000;
        const settled = () => count() > before && last('pramik:idle') > last('pramik:redrawn');
        while (!settled() && performance.now() < end) {
          await new Promise((resolve) => requestAnimationFrame(resolve));
        }
        const canvas = document.getElementById('obrazek');
        return { settled: settled(), redraws: count() - before, bitmap: canvas.width, shown: canvas.getBoundingClientRect().width };
      });
      assert.ok(redrawn.settled, `the page idle after the burst: ${JSON.stringify(redrawn)}`);
      assert.equal(redrawn.redraws, 1, JSON.stringify(redrawn));
      assert.ok(Math.abs(redrawn.bitmap - redrawn.shown) <= 1, JSON.stringify(redrawn));
      await page.close();
    } finally {
      await engine.close();
    }
  });
});
