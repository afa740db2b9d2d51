// What the browser tests share: a static server for the built site on a free port, Debian's
// Chromium kept off the network, pramik-plot's picture of a request, and a PNG decoder for it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

export const siteDir = path.resolve(process.env.PRAMIK_SITE || 'build-web/site');
export const plotProgram = process.env.PRAMIK_PLOT;

if (!fs.existsSync(path.join(siteDir, 'pramik.html'))) {
  throw new Error(`no built page in ${siteDir}: build the browser edition first (make web-build)`);
}

// The windows' description the page was built from, which the page is checked against: the
// module the browser build bundled into the page's script, beside the site in its build tree.
// (As a data address: a .js file outside a package that declares modules would be parsed twice.)
const descriptionModule = path.join(siteDir, '..', 'web', 'modules', 'pramik-description.js');
export const description = await import(
  `data:text/javascript,${encodeURIComponent(fs.readFileSync(descriptionModule, 'utf8'))}`
);

export const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site's files; `aliases` maps other paths to files of the site (the page under
// another file name), `extra` other paths to contents of their own. Resolves with the server and
// its base address.
export function serveSite({ aliases = {}, extra = {} } = {}) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
    if (aliases[name]) name = aliases[name];
    if (extra[name] !== undefined) {
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(extra[name]);
      return;
    }
    const file = path.join(siteDir, path.normalize(name));
    if (!file.startsWith(siteDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return listenOnLoopback(server);
}

// Starts a test's server on a free port of this machine. Resolves with its base address, a
// close() that does not wait for the connections the browser keeps alive, and the fields of
// `more`.
export function listenOnLoopback(server, more = {}) {
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        ...more,
        base: `http://127.0.0.1:${server.address().port}/`,
        close: () =>
          new Promise((done) => {
            for (const socket of sockets) socket.destroy();
            server.close(done);
          }),
      });
    });
  });
}

// Debian's Chromium's switches for the tests: nothing reaching out to the network, no sandbox as
// root (which it refuses), text rendered alike on every machine.
export function chromiumArguments() {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--font-render-hinting=none',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Debian's Chromium, headless, in a fresh profile, with nothing reaching out to the network.
export async function launchBrowser({ deviceScaleFactor = 1 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-chromium-'));
  const args = chromiumArguments();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PRAMIK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    viewport: { width: 1024, height: 768 },
    deviceScaleFactor,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until the page's core has loaded, which the page marks.
export async function coreReady(page) {
  await page.waitForFunction(() => performance.getEntriesByName('pramik:ready').length > 0);
}

// Opens the page and waits until the core has loaded.
export async function openPage(context, base, file = 'pramik.html') {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(base + file);
  await coreReady(page);
  page.problems = problems;
  return page;
}

// pramik-plot's PNG of a request, decoded: { width, height, rgb } with three bytes a pixel.
export function plotPicture(args) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-plot-'));
  const file = path.join(directory, 'graf.png');
  try {
    execFileSync(plotProgram, [...args, '-o', file]);
    return decodePng(fs.readFileSync(file));
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

// The bytes of the file pramik-plot writes for the arguments, of the kind its name gives
// ("graf.svg", "t.csv").
export function plotFile(args, name) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-plot-'));
  const file = path.join(directory, name);
  try {
    execFileSync(plotProgram, [...args, '-o', file]);
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

// The records of a CSV file pramik-plot writes: CR LF after each, quoted fields with doubled
// quotes inside.
export function csvRecords(text) {
  const records = [];
  let fields = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        ++i;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      fields.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      fields.push(field);
      records.push(fields);
      fields = [];
      field = '';
      ++i;
    } else {
      field += c;
    }
  }
  return records;
}

// Decodes the non-interlaced PNGs that pramik-plot writes: 8-bit RGB or RGBA, or a palette of
// 1, 2, 4 or 8 bits a pixel.
export function decodePng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((byte, i) => bytes[i] === byte)) throw new Error('not a PNG');
  let offset = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colorType: body[9],
        interlace: body[12],
      };
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const { width, height, depth, colorType, interlace } = header;
  const channels = { 2: 3, 3: 1, 6: 4 }[colorType];
  const supported =
    interlace === 0 &&
    ((channels > 1 && depth === 8) || (colorType === 3 && [1, 2, 4, 8].includes(depth) && palette));
  if (!supported) throw new Error(`unsupported PNG: depth ${depth}, colour type ${colorType}`);
  const bitsPerPixel = depth * channels;
  const bytesPerPixel = Math.max(1, bitsPerPixel / 8);
  const stride = Math.ceil((width * bitsPerPixel) / 8);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= bytesPerPixel ? rows[y * stride + x - bytesPerPixel] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= bytesPerPixel ? rows[(y - 1) * stride + x - bytesPerPixel] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const estimate = left + up - upLeft;
        const toLeft = Math.abs(estimate - left);
        const toUp = Math.abs(estimate - up);
        const toUpLeft = Math.abs(estimate - upLeft);
        predictor = toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const out = (y * width + x) * 3;
      if (colorType === 3) {
        const bit = x * depth;
        const byte = rows[y * stride + (bit >> 3)];
        const index = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgb, out, index * 3, index * 3 + 3);
      } else {
        rows.copy(rgb, out, y * stride + x * channels, y * stride + x * channels + 3);
      }
    }
  }
  return { width, height, rgb };
}

// The page's canvas as { width, height, rgb, alpha }; `page` is anything with Playwright's
// evaluate(fn), as every engine's page in engines.mjs has.
export async function canvasPicture(page) {
  // The pixels travel as base64: a million numbers one by one would take seconds.
  const { width, height, encoded } = await page.evaluate(() => {
    const canvas = document.getElementById('obrazek');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < image.data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    }
    return { width: image.width, height: image.height, encoded: btoa(text) };
  });
  const data = Buffer.from(encoded, 'base64');
  const rgb = Buffer.alloc(width * height * 3);
  const alpha = Buffer.alloc(width * height);
  for (let i = 0; i < width * height; ++i) {
    rgb[i * 3] = data[i * 4];
    rgb[i * 3 + 1] = data[i * 4 + 1];
    rgb[i * 3 + 2] = data[i * 4 + 2];
    alpha[i] = data[i * 4 + 3];
  }
  return { width, height, rgb, alpha };
}

// The first few pixels where two pictures differ, for a readable failure.
export function pictureDifferences(actual, expected, limit = 5) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return [`size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`];
  }
  const found = [];
  let count = 0;
  for (let i = 0; i < expected.width * expected.height; ++i) {
    const a = actual.rgb.subarray(i * 3, i * 3 + 3);
    const e = expected.rgb.subarray(i * 3, i * 3 + 3);
    if (a[0] !== e[0] || a[1] !== e[1] || a[2] !== e[2]) {
      if (found.length < limit) {
        const x = i % expected.width;
        const y = Math.floor(i / expected.width);
        found.push(`(${x}, ${y}): ${[...a]} instead of ${[...e]}`);
      }
      ++count;
    }
  }
  if (count > 0) found.push(`${count} pixels differ`);
  return found;
}

export function pixelAt(picture, x, y) {
  const i = (y * picture.width + x) * 3;
  return [picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]];
}
