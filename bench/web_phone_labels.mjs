// How large the picture's labels come out on a phone, measured and printed (not a test): on a
// screen of 360 x 640 CSS px at ratio 2 (or the narrowest window the engine allows), after
// "Kreslení", the height in device pixels of the digits of the x axis's lower limit ("-5", below
// the axis at its left end), and in Chromium, which can set a page scale headless, the same after
// a pinch to 2.5 times. Each engine as tests/web/engines.mjs drives it.
// Usage: node bench/web_phone_labels.mjs SITE_DIR [ENGINE,...]
import path from 'node:path';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const engines = (process.argv[3] || 'chromium,firefox,webkit').split(',');
const { canvasPicture, serveSite } = await import('../tests/web/support.mjs');
const { launchEngine, waitFor } = await import('../tests/web/engines.mjs');

const dark = (picture, x, y) => {
  const i = (y * picture.width + x) * 3;
  return picture.rgb[i] < 100 && picture.rgb[i + 1] < 100 && picture.rgb[i + 2] < 100;
};

// The rows of the lower limit's label: below the x axis (the row with the most ink), in the
// columns of the picture's left twentieth but its edge, where the tick at the left end stands;
// past the axis's own rows and the blank ones after them, the label's rows run without a gap,
// as every digit has ink in each of its rows.
function limitLabelHeight(picture) {
  let axis = 0;
  let most = -1;
  for (let y = 0; y < picture.height; ++y) {
    let count = 0;
    for (let x = 0; x < picture.width; ++x) if (dark(picture, x, y)) ++count;
    if (count > most) [axis, most] = [y, count];
  }
  const from = Math.ceil(picture.width * 0.005) + 1;
  const to = Math.floor(picture.width * 0.05);
  const inked = (y) => {
    for (let x = from; x < to; ++x) if (dark(picture, x, y)) return true;
    return false;
  };
  let y = axis;
  while (inked(y)) ++y;
  while (!inked(y)) ++y;
  const top = y;
  while (inked(y)) ++y;
  return y - top;
}

const server = await serveSite();
try {
  for (const engineName of engines) {
    const touch = engineName === 'chromium';
    const engine = await launchEngine(engineName, {
      viewport: { width: 360, height: 640 },
      deviceScaleFactor: 2,
      mobile: touch,
    });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
      if (touch) await page.tap('#Button1');
      else await page.click('#Button1');
      await waitFor(page, () => performance.getEntriesByName('pramik:drawn').length > 0, undefined, { what: 'the drawing' });
      const width = await page.evaluate(() => innerWidth);
      const drawn = await canvasPicture(page);
      let line = `${engineName.padEnd(9)} ${width} CSS px wide at 2: the picture ${drawn.width} x ${drawn.height}, ` +
        `its limit's digits ${limitLabelHeight(drawn)} device px high`;
      if (engineName === 'chromium') {
        const session = await page.native.context().newCDPSession(page.native);
        const before = drawn.width;
        await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2.5 });
        await waitFor(page, (was) => document.getElementById('obrazek').width > was, before, { what: 'the redraw' });
        const pinched = await canvasPicture(page);
        line += `; pinched to 2.5: ${pinched.width} x ${pinched.height}, ${limitLabelHeight(pinched)} device px`;
      } else {
        line += '; no pinch can be made in this engine here';
      }
      console.log(line);
    } finally {
      await engine.close();
    }
  }
} finally {
  await server.close();
}
