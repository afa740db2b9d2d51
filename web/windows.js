// The windows' behaviour on the page beyond their commands: the main window's tab order going
// round, the menu bar reached by F10, the About window shown modally and keeping what was typed,
// captions narrowed to their laid-out width, and what the page says where the main window stood
// when the program has ended or cannot start. Which of its two layouts the page shows is the
// style sheet's choice (pramik.css); the page never zooms itself.
import { isTab } from './message-boxes.js';
import { aboutWindow, desktopScreen, mainWindow } from './pramik-description.js';

const byId = (id) => document.getElementById(id);

// The focusable controls of a window in its tab order; with `drawn`, those that take the focus
// only once something is drawn too.
function tabOrder(window, drawn = false) {
  const place = (control) => control.tabOrder ?? (drawn ? control.tabOrderWhenDrawn : null);
  return window.controls
    .filter((control) => place(control) !== null)
    .sort((one, other) => place(one) - place(other))
    .map((control) => byId(control.id));
}

// The picture joins the tab order, after every other control, once something is drawn on it, so
// that its description can be heard again from the keyboard; an erase takes it out again.
const pictureControl = mainWindow.controls.find((control) => control.kind === 'picture');
export function setPictureFocusable(focusable) {
  const picture = byId(pictureControl.id);
  // The browser's tab order starts at 1.
  if (focusable) picture.setAttribute('tabindex', String(pictureControl.tabOrderWhenDrawn + 1));
  else picture.removeAttribute('tabindex');
}

// Tab from the last control goes to the first, Shift+Tab from the first to the last, as in a
// window; `order()` gives the controls that take the focus now.
function goRound(element, order) {
  element.addEventListener('keydown', (event) => {
    if (!isTab(event)) return;
    const controls = order();
    const first = controls[0];
    const last = controls[controls.length - 1];
    if (!event.shiftKey && event.target === last) {
      event.preventDefault();
      first.focus();
    } else if (event.shiftKey && event.target === first) {
      event.preventDefault();
      last.focus();
    }
  });
}

export class MainWindow {
  constructor() {
    this.element = byId(mainWindow.name);
    this.controls = tabOrder(mainWindow);
    const whenDrawn = tabOrder(mainWindow, true);
    this.menuItem = byId(mainWindow.menu.items[0].name);
    this.closeButton = byId(`${mainWindow.name}Close`);
    goRound(this.element, () =>
      whenDrawn.filter((control) => this.controls.includes(control) || control.hasAttribute('tabindex')),
    );
    this.focusBeforeMenu = null;
    // The menu never keeps the focus: a click on it leaves the focus where it is.
    this.menuItem.addEventListener('mousedown', (event) => event.preventDefault());
  }

  // F10 takes the keyboard to the menu bar, Esc back to the window; `blocked` says when a modal
  // window is open over the main window.
  handleMenuKeys(blocked) {
    document.addEventListener('keydown', (event) => {
      if (blocked()) return;
      if (event.key === 'F10' && !event.shiftKey) {
        event.preventDefault();
        this.focusBeforeMenu = document.activeElement;
        this.menuItem.focus();
      } else if (event.key === 'Escape' && document.activeElement === this.menuItem) {
        event.preventDefault();
        this.leaveMenu();
      }
    });
  }

  // Gives the focus back to the control that had it before the menu.
  leaveMenu() {
    if (document.activeElement === this.menuItem) (this.focusBeforeMenu || this.controls[0]).focus();
  }

  hide() {
    this.element.hidden = true;
  }
}

export class AboutWindow {
  // `closed` is called whenever the window closes, whichever way.
  constructor(closed) {
    this.element = byId(aboutWindow.name);
    const controls = tabOrder(aboutWindow);
    this.focus = controls[0];
    // Tab goes round the window's controls, never to the window itself. Esc does not close it:
    // like the desktop window, it closes by its push button and its caption's button only.
    this.element.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
      } else if (isTab(event)) {
        event.preventDefault();
        const at = controls.indexOf(document.activeElement);
        const step = event.shiftKey ? controls.length - 1 : 1;
        controls[at < 0 ? 0 : (at + step) % controls.length].focus();
      }
    });
    this.element.addEventListener('cancel', (event) => event.preventDefault());
    // Its push button closes it, as does its caption's close button.
    const button = aboutWindow.controls.find((control) => control.kind === 'pushButton');
    byId(button.id).addEventListener('click', () => this.close());
    byId(`${aboutWindow.name}Close`).addEventListener('click', () => this.close());
    // The window opens again with the focus on the control that had it last.
    this.element.addEventListener('focusin', (event) => {
      if (controls.includes(event.target)) this.focus = event.target;
    });
    // Should the browser close the window itself, it reports it afterwards. The report of a close
    // the page made itself comes later still, after the page has gone on (F10 may already have
    // taken the focus to the menu): that one has been answered already.
    this.closed = closed;
    this.closedHere = false;
    this.element.addEventListener('close', () => {
      if (this.closedHere) this.closedHere = false;
      else closed();
    });
  }

  get open() {
    return this.element.open;
  }

  show() {
    if (this.element.open) return;
    this.element.showModal();
    this.focus.focus();
  }

  // The focus goes back at once, not only after the browser's close event.
  close() {
    if (!this.element.open) return;
    this.closedHere = true;
    this.element.close();
    this.closed();
  }
}

// A click beside a modal window (on its backdrop) leaves the focus where it was.
export function keepFocusBesideModals(dialogs) {
  for (const modal of dialogs) {
    modal.addEventListener('mousedown', (event) => {
      if (event.target === modal) event.preventDefault();
    });
  }
}

// The captions are set in a face a little wider than the one the layout was drawn with; in the
// desktop layout a caption whose text overruns its laid-out width is narrowed to fit, as in the
// desktop window. In the narrow layouts the captions wrap instead, at their full width.
export const desktopLayout = matchMedia(desktopScreen);
export function narrowCaptionsToFit() {
  for (const window of [mainWindow, aboutWindow]) {
    for (const control of window.controls) {
      if (control.kind !== 'caption') continue;
      const text = byId(control.id).firstElementChild;
      text.style.transform = '';
      if (!desktopLayout.matches) continue;
      const width = text.getBoundingClientRect().width;
      const room = control.place[2];
      if (width > room) text.style.transform = `scaleX(${room / width})`;
    }
  }
}

// A page cannot close itself: the window goes away and the page says the program has ended.
export function showEnded() {
  const ended = byId('Ended');
  ended.hidden = false;
  byId('StartAgain').focus();
}

// Without its core, or without the glyphs of its picture at the screen's ratio (`glyphFile`, the
// table that could not be had), the program cannot work: the page says which where the window
// would be, instead of leaving buttons that do nothing.
export function showUnavailable(glyphFile = null) {
  const notice = byId('Unavailable');
  byId('UnavailableCore').hidden = glyphFile !== null;
  byId('UnavailableGlyphs').hidden = glyphFile === null;
  byId('UnavailableFile').textContent = glyphFile ?? '';
  notice.hidden = false;
  byId('LoadAgain').focus();
}
