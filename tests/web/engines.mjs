// The three browser engines behind one small driver, so that the page's shared checks are written
// once: Debian's Chromium through Playwright, Firefox ESR over WebDriver BiDi through Puppeteer,
// and WebKitGTK's MiniBrowser through WebKitWebDriver (WebDriver classic, Selenium's client) in
// an Xvfb of its own. A page from `launchEngine(...).open(url)` offers:
//   evaluate(fn, arg)   runs fn(arg) in the page and resolves with its (awaited) result
//   click(selector)     a real click in the middle of the element
//   clickAt(x, y)       a real click at viewport coordinates
//   press(keys)         one key, with modifiers as in "Shift+Tab", "Alt+n", "Control+End"
//   type(text)          the text's characters as key presses
//   close()             closes the page without asking it anything
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromiumArguments } from './support.mjs';

export const kEngines = ['chromium', 'firefox', 'webkit'];

const kViewport = { width: 1024, height: 768 };

// Waits until fn(arg) is true in the page, by asking again every few milliseconds: the same in
// every engine, and a failure names what was awaited.
export async function waitFor(page, fn, arg, { timeout = 10000, what = String(fn) } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    // While the page is being replaced (a reload) the question may fail: it is asked again.
    let last = null;
    try {
      if (await page.evaluate(fn, arg)) return;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last}` : ''}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

function splitKeys(keys) {
  const parts = keys.split('+');
  return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// --- Chromium -------------------------------------------------------------------------------

async function launchChromium({ viewport, deviceScaleFactor, mobile }) {
  const { chromium } = await import('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-chromium-'));
  const args = chromiumArguments();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PRAMIK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    viewport,
    deviceScaleFactor,
    // A phone or a tablet: the page's viewport rule applies, and taps are touches.
    isMobile: mobile,
    hasTouch: mobile,
  });
  return {
    async open(url) {
      const page = await context.newPage();
      // A leave-page question would hold a test up: the harness always answers it.
      page.on('dialog', (dialog) => dialog.accept().catch(() => {}));
      await page.goto(url);
      return {
        native: page,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (selector) => page.click(selector),
        clickAt: (x, y) => page.mouse.click(x, y),
        tap: (selector) => page.tap(selector),
        press: (keys) => page.keyboard.press(keys),
        type: (text) => page.keyboard.type(text),
        close: () => page.close(),
      };
    },
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- Firefox ----------------------------------------------------------------------------------

async function launchFirefox({ viewport, deviceScaleFactor }) {
  const { default: puppeteer } = await import('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.PRAMIK_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    defaultViewport: { ...viewport, deviceScaleFactor },
    extraPrefsFirefox: {
      // Nothing reaches out to the network.
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.safebrowsing.update.enabled': false,
      'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
    },
  });
  return {
    async open(url) {
      const page = await browser.newPage();
      page.on('dialog', (dialog) => dialog.accept().catch(() => {}));
      await page.goto(url);
      const withModifiers = async (keys, action) => {
        const { modifiers, key } = splitKeys(keys);
        for (const modifier of modifiers) await page.keyboard.down(modifier);
        await action(key);
        for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
      };
      return {
        native: page,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (selector) => page.click(selector),
        clickAt: (x, y) => page.mouse.click(x, y),
        press: (keys) => withModifiers(keys, (key) => page.keyboard.press(key)),
        type: (text) => page.keyboard.type(text),
        close: () => page.close({ runBeforeUnload: false }),
      };
    },
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK --------------------------------------------------------------------------------

// An X server of its own on a free display, for MiniBrowser's window; large enough for the
// viewport at the pixel ratio.
export function startXvfb(scale = 1) {
  const size = `${1600 * scale}x${1200 * scale}x24`;
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', size, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): is the xvfb package installed?`)));
    server.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve({ display: `:${text.trim()}`, process: server });
    });
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// WebKitWebDriver on a port the system handed out. Between the probe freeing it and the driver
// binding it another program may take it; the driver then ends at once, and it is started again
// on another port. The port counts as the driver's only while the driver still runs.
async function startWebKitDriver(env) {
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const service = spawn(process.env.PRAMIK_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env,
    });
    let ended = false;
    service.once('exit', () => {
      ended = true;
    });
    try {
      await waitForPort(port, 10000, () => ended);
      if (!ended) return { service, port };
    } catch (error) {
      service.kill();
      if (!ended) throw error;
    }
    if (attempt === 5) throw new Error(`WebKitWebDriver ends at once, on ${attempt} ports`);
  }
}

// Until something listens on the port, or gaveUp says so.
async function waitForPort(port, timeout, gaveUp = () => false) {
  const end = Date.now() + timeout;
  for (;;) {
    if (gaveUp()) return;
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.destroy();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    if (Date.now() > end) throw new Error(`WebKitWebDriver does not listen on port ${port}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Debian's MiniBrowser, in the library folder of the machine's architecture.
export function miniBrowser() {
  for (const folder of fs.readdirSync('/usr/lib')) {
    const program = path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser');
    if (folder.includes('-linux-') && fs.existsSync(program)) return program;
  }
  throw new Error('no MiniBrowser: is the webkit2gtk-driver package installed?');
}

// WebKitGTK takes its pixel ratio from GTK's window scale, which is a whole number.
export const webKitRatios = (ratio) => Number.isInteger(ratio) && ratio >= 1;

async function launchWebKit({ viewport, deviceScaleFactor }) {
  if (!webKitRatios(deviceScaleFactor)) throw new Error('WebKitGTK is tested at whole pixel ratios only');
  const { default: webdriver } = await import('selenium-webdriver');
  const { Builder, By, Key, Origin } = webdriver;
  const x = await startXvfb(deviceScaleFactor);
  let service;
  let port;
  try {
    ({ service, port } = await startWebKitDriver({
      ...process.env,
      DISPLAY: x.display,
      GDK_SCALE: String(deviceScaleFactor),
    }));
  } catch (error) {
    x.process.kill();
    throw error;
  }
  const stopAll = () => {
    service.kill();
    x.process.kill();
  };
  // A test run that ends early leaves neither behind.
  process.once('exit', stopAll);
  let driver;
  try {
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'MiniBrowser',
        // A leave-page question would hold a test up: the session always answers it.
        unhandledPromptBehavior: 'accept',
        'webkitgtk:browserOptions': {
          binary: process.env.PRAMIK_MINIBROWSER || miniBrowser(),
          args: ['--automation'],
        },
      })
      .build();
    // The window's outer size that gives the wanted viewport.
    const window = driver.manage().window();
    await window.setRect({ x: 0, y: 0, ...viewport });
    const inner = await driver.executeScript('return [innerWidth, innerHeight]');
    await window.setRect({
      width: 2 * viewport.width - inner[0],
      height: 2 * viewport.height - inner[1],
    });
  } catch (error) {
    stopAll();
    throw error;
  }
  const kKeys = {
    Enter: Key.ENTER,
    Escape: Key.ESCAPE,
    Tab: Key.TAB,
    Shift: Key.SHIFT,
    Control: Key.CONTROL,
    Alt: Key.ALT,
    End: Key.END,
    Home: Key.HOME,
    Space: Key.SPACE,
    F10: Key.F10,
    ArrowDown: Key.ARROW_DOWN,
    ArrowUp: Key.ARROW_UP,
  };
  const keyOf = (name) => kKeys[name] ?? name;
  const evaluate = (fn, arg) =>
    driver.executeScript(`return (${fn}).apply(null, arguments)`, arg === undefined ? null : arg);
  // One window at a time: opening a page replaces the last one.
  return {
    async open(url) {
      await driver.get(url);
      return {
        native: driver,
        evaluate,
        click: async (selector) => driver.findElement(By.css(selector)).click(),
        clickAt: (x, y) =>
          driver
            .actions()
            .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
            .click()
            .perform(),
        press: async (keys) => {
          const { modifiers, key } = splitKeys(keys);
          let actions = driver.actions();
          for (const modifier of modifiers) actions = actions.keyDown(keyOf(modifier));
          actions = actions.keyDown(keyOf(key)).keyUp(keyOf(key));
          for (const modifier of [...modifiers].reverse()) actions = actions.keyUp(keyOf(modifier));
          await actions.perform();
        },
        type: (text) => driver.actions().sendKeys(text).perform(),
        close: async () => {},
      };
    },
    close: async () => {
      try {
        await driver.quit();
      } finally {
        stopAll();
      }
    },
  };
}

const kLaunchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

// Starts an engine by name (one of kEngines), with a viewport in CSS pixels and a pixel ratio;
// `mobile` (Chromium only) makes it a touch screen that honours the page's viewport rule, whose
// pages can also tap(selector).
export function launchEngine(name, { viewport = kViewport, deviceScaleFactor = 1, mobile = false } = {}) {
  const launch = kLaunchers[name];
  if (!launch) throw new Error(`no engine "${name}": one of ${kEngines.join(', ')}`);
  if (mobile && name !== 'chromium') throw new Error('only Chromium plays a phone');
  return launch({ viewport, deviceScaleFactor, mobile });
}
