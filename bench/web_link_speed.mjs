// The page opening the longest link it takes, measured and printed (not a test): a fragment of
// nearly 65,536 characters, 7,280 lines on one set of axes, opened in Debian's Chromium, Firefox
// ESR and WebKitGTK (tests/web/engines.mjs). Printed: the time from the core being ready
// ('pramik:ready') to the link being opened ('pramik:link-opened'), the page's own marks.
//
// Usage: node bench/web_link_speed.mjs SITE_DIR [ENGINE,...]
import path from 'node:path';

process.env.PRAMIK_SITE = path.resolve(process.argv[2] || 'build-web/site');
const engines = (process.argv[3] || 'chromium,firefox,webkit').split(',');
const { serveSite } = await import('../tests/web/support.mjs');
const { launchEngine, waitFor } = await import('../tests/web/engines.mjs');

const kLongest = 65536;
let fragment = 'x=-5,5&y=-10,10';
for (let i = 0; ; ++i) {
  const option = `&line=${(i % 9) + 1},${i % 7}`;
  if (fragment.length + option.length > kLongest) break;
  fragment += option;
}
const lines = fragment.split('&line=').length - 1;

const server = await serveSite();
try {
  for (const name of engines) {
    const engine = await launchEngine(name);
    try {
      const page = await engine.open(`${server.base}pramik.html#${fragment}`);
      await waitFor(page, () => performance.getEntriesByName('pramik:link-opened').length > 0, undefined, {
        timeout: 300000,
        what: 'the link to be opened',
      });
      const took = await page.evaluate(
        () =>
          performance.getEntriesByName('pramik:link-opened')[0].startTime -
          performance.getEntriesByName('pramik:ready')[0].startTime,
      );
      console.log(`${name}: ${lines} lines, ${fragment.length} characters, opened in ${took.toFixed(0)} ms`);
    } finally {
      await engine.close();
    }
  }
} finally {
  await server.close();
}
