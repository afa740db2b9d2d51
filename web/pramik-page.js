// The page's side of Pramik: connects the windows the page was built with to the compiled core.
// The windows stand on the page before the core has loaded; their commands wait for it, and if
// it cannot load, the page says so instead.
import { CoreSession, GlyphTableError, loadCore } from './core-session.js';
import { MainWindowCommands } from './commands.js';
import { MessageBoxes } from './message-boxes.js';
import { mainWindow } from './pramik-description.js';
import { PagePrinting } from './printing.js';
import { PictureMenu, TableWindow } from './value-table.js';
import { enterMovesToNextField, pictureKeeper, setDevicePixel } from './screen.js';
import {
  AboutWindow,
  MainWindow,
  desktopLayout,
  keepFocusBesideModals,
  narrowCaptionsToFit,
  showEnded,
  showUnavailable,
} from './windows.js';

const byId = (id) => document.getElementById(id);

// The core is started first, so that its instantiation goes on while the windows are set up.
const loadingCore = loadCore();

const boxes = new MessageBoxes();
const main = new MainWindow();
const about = new AboutWindow(() => main.leaveMenu());
const picture = byId(mainWindow.controls.find((control) => control.kind === 'picture').id);
const table = new TableWindow();
let running = true;
let commands = null;
let resolveReady;
const ready = new Promise((resolve) => {
  resolveReady = resolve;
});

function endProgram() {
  running = false;
  if (about.open) about.close();
  if (table.open) table.close();
  main.hide();
  showEnded();
}

// A handler runs to its end before the next event is taken, as in the window: clicks that
// arrive while a command waits for its box are not taken (the box is modal anyway). Commands
// wait for the core.
let handlerRunning = false;
function handler(command) {
  return async () => {
    if (handlerRunning || !running) return;
    handlerRunning = true;
    try {
      await command();
    } finally {
      handlerRunning = false;
    }
  };
}

const withCore =
  (command) =>
  async (...args) => {
    await ready;
    return command(commands, ...args);
  };

// The main window's push buttons by what they do.
const kButtonCommands = {
  Button1: withCore((c) => c.draw()),
  Button2: withCore((c) => c.newInput()),
  Button4: withCore((c) => c.erase()),
  Button3: withCore((c) => c.closeRequest()),
};
for (const [name, command] of Object.entries(kButtonCommands)) {
  byId(name).addEventListener('click', handler(command));
}
main.closeButton.addEventListener('click', handler(withCore((c) => c.closeRequest())));
main.menuItem.addEventListener(
  'click',
  handler(() => {
    if (running) about.show();
  }),
);
// The printed page; "Tisk…" and Ctrl+P print it through the browser's print dialog.
const printing = new PagePrinting({
  session: () => (commands === null ? null : commands.session),
  screenRatio: () => pixelRatio() || 1,
});
document.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'p') {
    if (!running || commands === null) return;
    event.preventDefault();
    printing.print();
  }
});

// The picture's menu, on a drawn picture while the program runs.
new PictureMenu({
  printing,
  picture,
  commands: () => (running ? commands : null),
  drawn: () => running && commands !== null && commands.pictureShown() && !boxes.open && !about.open,
  table,
});
main.handleMenuKeys(() => !running || about.open || boxes.open);
keepFocusBesideModals([about.element, boxes.dialog]);
byId('StartAgain').addEventListener('click', () => location.reload());
byId('LoadAgain').addEventListener('click', () => location.reload());

// Closing the tab or leaving the page while the program runs asks first.
window.addEventListener('beforeunload', (event) => {
  if (!running) return;
  event.preventDefault();
  event.returnValue = '';
});

// Another link pasted into the address of the open page changes only its fragment: the page is
// opened afresh with it, as a new tab would open it (asking first, as leaving does).
window.addEventListener('hashchange', () => location.reload());

// The focus starts on the first control in the tab order: the page gives it (autofocus).
document.fonts.ready.then(narrowCaptionsToFit);
desktopLayout.addEventListener('change', narrowCaptionsToFit);
enterMovesToNextField(
  main.controls.filter((control) => control.localName === 'input'),
  desktopLayout,
);

// The bitmap has the device pixels of the picture as shown: the laid-out width on the desktop,
// the column's in the narrow layouts, and under a pinch as many times more as the pinch
// magnifies, so that a pinch draws the picture again rather than magnify its pixels. (Its
// laid-out width is the bitmap's at ratio 1; the core holds the ratio to its highest.)
const kLaidOutPictureWidth = mainWindow.controls.find((control) => control.kind === 'picture').place[2];
const pixelRatio = () =>
  (picture.getBoundingClientRect().width *
    (window.devicePixelRatio || 1) *
    (window.visualViewport?.scale || 1)) /
  kLaidOutPictureWidth;

// A zoom, a pinch, a change of density or another width of the picture (a window edge dragged,
// a phone turned) comes as a burst of events: the picture is drawn again once an animation frame
// at most, at the ratio of the last.
let redrawRequested = false;
let redrawing = 0;
function followPixelRatio() {
  if (redrawRequested) return;
  redrawRequested = true;
  requestAnimationFrame(async () => {
    redrawRequested = false;
    if (!commands) return;
    redrawing += 1;
    try {
      await commands.followPixelRatio();
    } finally {
      redrawing -= 1;
    }
    markIdleOnceSettled();
  });
}
// 'pramik:idle' is marked once the page has nothing left to do for its screen: started with its
// faces, or a burst's redraw done, and the two frames after it (their resize observations
// included) asked for no other. Tests and benchmarks wait on it before they check that nothing
// else happened.
function markIdleOnceSettled() {
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      if (!redrawRequested && redrawing === 0) performance.mark('pramik:idle');
    }),
  );
}
window.addEventListener('resize', followPixelRatio);
window.visualViewport?.addEventListener('resize', followPixelRatio);
new ResizeObserver(followPixelRatio).observe(picture);
// A change of density alone is not always reported as a resize.
function watchDensity() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener(
    'change',
    () => {
      setDevicePixel();
      followPixelRatio();
      watchDensity();
    },
    { once: true },
  );
}
watchDensity();

// The page's file name gives the application title, by the program's own rule.
function pageFileName() {
  const path = location.pathname;
  return decodeURIComponent(path.slice(path.lastIndexOf('/') + 1));
}

// The core is ready once it has the glyphs for the screen's ratio too.
loadingCore
  .then(async (core) => {
    const ratio = pixelRatio() || window.devicePixelRatio || 1;
    const session = new CoreSession(core, ratio);
    await session.prepareFor(ratio);
    return session;
  })
  .then(
    (session) => {
      boxes.applicationTitle = session.applicationTitle(pageFileName());
      picture.width = session.width();
      picture.height = session.height();
      commands = new MainWindowCommands({
        session,
        boxes,
        picture,
        end: endProgram,
        pixelRatio,
        changed: () => table.update(session.table(), session.tableText()),
        pictureChanged: pictureKeeper(picture),
      });
      table.update(session.table(), session.tableText());
      commands.describePicture();
      performance.mark('pramik:ready');
      resolveReady();
      // A link opens as a pupil would type it, through the commands' own handler.
      const hash = location.href.indexOf('#');
      const fragment = hash < 0 ? '' : location.href.slice(hash + 1);
      if (fragment !== '') {
        handler(
          withCore(async (c) => {
            await c.openLink(fragment);
            performance.mark('pramik:link-opened');
          }),
        )();
      }
      document.fonts.ready.then(markIdleOnceSettled);
    },
    (error) => {
      running = false;
      main.hide();
      showUnavailable(error instanceof GlyphTableError ? error.file : null);
    },
  );

// The worker fetches every file of the page once more to keep it: only once the page has loaded,
// so as not to compete with its start.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const register = () => navigator.serviceWorker.register('service-worker.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
  // On the first visit the worker takes the page over only after the glyph tables of the screen's
  // ratio have been fetched: they are fetched again through it, so that it keeps them too.
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    ready.then(() => {
      commands.session.fetchGlyphTablesAgain();
      keepEveryGlyphTable();
    });
  });
  ready.then(keepEveryGlyphTable);
  // 'pramik:kept': the worker keeps every file of the page at every ratio, and has no more to do.
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data === 'glyph-tables-kept') performance.mark('pramik:kept');
  });
  navigator.serviceWorker.startMessages();
}

// Once the page is idle, the worker is asked to keep the glyph tables of every other ratio as
// well (it fetches those it does not have yet, once), so that the page starts and draws exactly
// offline on any screen, after a zoom, a pinch or on a monitor of another density.
function keepEveryGlyphTable() {
  const worker = navigator.serviceWorker.controller;
  if (!worker) return;
  const whenIdle = window.requestIdleCallback ?? ((call) => setTimeout(call, 1000));
  whenIdle(() => worker.postMessage('keep-glyph-tables'));
}
