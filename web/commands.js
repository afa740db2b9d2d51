// The main window's commands: "Kreslení", "Nové zadání", "Mazání" and the close request that
// "Konec" and the caption's close button make. Validation, messages, fault texts and the
// picture's pixels come from the core; these only move texts, focus and pixels between it and
// the page.
import { closeQuestion, fieldsByRole } from './pramik-description.js';
import { setPictureFocusable } from './windows.js';

const byId = (id) => document.getElementById(id);

// Opening a link gives the page's events their turn at least this often.
const kLinkSliceMilliseconds = 50;

// The clipboard, where the browser gives the page one; a refusal leaves it as it was.
async function copyText(text) {
  try {
    await navigator.clipboard?.writeText(text);
  } catch {
    // Nothing to copy to: the page is not allowed to write it.
  }
}

export class MainWindowCommands {
  // `session` is the core session, `boxes` the message boxes; `end` is called when the user
  // agrees to end the program.
  // `pixelRatio` gives the device pixels per laid-out pixel the picture is shown at now, or 0
  // while it is not shown at all.
  // `changed` is called whenever what the picture shows may have changed; `pictureChanged` when a
  // command has changed what the picture shows, to bring it into view.
  constructor({
    session,
    boxes,
    picture,
    end,
    pixelRatio,
    changed = () => {},
    pictureChanged = () => {},
  }) {
    this.changed = changed;
    this.session = session;
    this.pixelRatio = pixelRatio;
    this.pictureChanged = pictureChanged;
    this.boxes = boxes;
    this.picture = picture;
    this.end = end;
    // The six fields by role, in the core's order: a, b, Xmin, Xmax, Ymin, Ymax.
    this.fields = fieldsByRole.map(byId);
    this.announcer = byId('Oznameni');
  }

  // Says what a command changed, through the polite live region. The same text said again is
  // still a change, so it is heard again.
  announce(text) {
    const { announcer } = this;
    announcer.textContent = announcer.textContent === text ? `${text}\u00a0` : text;
  }

  // Puts the bitmap on the page's canvas, pixel for pixel, and shows or hides the picture.
  showPicture() {
    const bitmap = this.session.bitmap();
    if (bitmap !== null) {
      const { width, height } = bitmap;
      if (this.picture.width !== width || this.picture.height !== height) {
        this.picture.width = width;
        this.picture.height = height;
      }
      // The core's pixels are put on the canvas where they lie, without a copy of their own.
      const { buffer, byteOffset, length } = bitmap.rgba;
      const pixels = new ImageData(new Uint8ClampedArray(buffer, byteOffset, length), width, height);
      this.picture.getContext('2d', { willReadFrequently: true }).putImageData(pixels, 0, 0);
    }
    this.picture.classList.toggle('hidden', !this.session.visible());
    setPictureFocusable(bitmap !== null && this.session.visible());
    this.describePicture();
    this.changed();
  }

  // Whether a drawn picture is shown, which its menu is offered on.
  pictureShown() {
    return this.session.bitmap() !== null && this.session.visible();
  }

  // The picture is described by a hidden element of its own (aria-describedby), which every
  // engine passes on to screen readers.
  describePicture() {
    const description = this.session.description();
    if (description) byId(this.picture.getAttribute('aria-describedby')).textContent = description;
  }

  // After a browser zoom, on a screen of another density, or when the picture is shown at another
  // width, it is drawn again at the new ratio rather than its bitmap resampled, once the core has
  // the glyphs for it. Until they can be fetched (the server unreachable), the picture keeps its
  // ratio and is shown stretched.
  async followPixelRatio() {
    const ratio = this.pixelRatio();
    if (!(ratio > 0)) return;
    try {
      await this.session.prepareFor(ratio);
    } catch {
      return;
    }
    // The ratio changed again while its glyphs were fetched: the call for the newer one draws.
    if (this.pixelRatio() !== ratio) return;
    // Between this mark and the next, the core replays every drawing (bench/web_redraw_speed.mjs).
    performance.mark('pramik:redraw');
    if (!this.session.setDevicePixelRatio(ratio)) return;
    performance.mark('pramik:redrawn');
    if (this.session.bitmap() === null) {
      this.picture.width = this.session.width();
      this.picture.height = this.session.height();
    }
    this.showPicture();
  }

  // "Kreslení".
  // `quietly`, for the drawings of a link but its last: a drawing carried to its end is not put
  // on the canvas or announced, as the next one follows at once; one that stops shows as ever.
  async draw({ quietly = false } = {}) {
    performance.mark('pramik:draw');
    // A zoom that was not reported as a resize is caught up with here.
    if (!quietly) await this.followPixelRatio();
    for (const field of this.fields) field.readOnly = false;
    const outcome = this.session.draw(this.fields.map((field) => field.value));
    if (quietly && outcome.kind === 'drawn') return outcome.kind;
    // A fault may have painted part of the drawing already; that stays.
    this.showPicture();
    performance.mark('pramik:drawn');
    if (outcome.kind === 'invalid') {
      // The field at fault takes the focus with its text selected, as an edit control selects
      // its text when it takes the focus: what is typed next replaces the wrong entry.
      if (outcome.focus >= 0) {
        const field = this.fields[outcome.focus];
        field.focus();
        field.select();
      }
      await this.boxes.showInformation(outcome.message);
    } else if (outcome.kind === 'fault') {
      this.pictureChanged();
      await this.boxes.showFault(outcome.message);
    } else {
      this.pictureChanged();
      this.announce(this.session.drawnAnnouncement());
    }
    return outcome.kind;
  }

  // Opens a link as a pupil would: its steps' texts typed into the fields, with "Nové zadání"
  // where a step asks for it, and "Kreslení" after each. A wrong entry gives its box and ends the
  // opening there; a fault gives its box and the opening goes on, as the author's work did. A
  // fragment that is no link gives its message and draws nothing.
  async openLink(fragment) {
    const link = this.session.readLink(fragment);
    if (link.message !== undefined) {
      await this.boxes.showInformation(link.message);
      return;
    }
    // A long link is thousands of drawings: between slices of them the page answers its events
    // (a screen reader's questions among them), and only the last drawing, or one that stops
    // with a box, is put on the canvas.
    await this.followPixelRatio();
    let slice = performance.now();
    for (const [index, { newInput, texts }] of link.steps.entries()) {
      const last = index === link.steps.length - 1;
      if (newInput) this.newInput({ quietly: !last });
      texts.forEach((text, role) => {
        if (text !== null) this.fields[role].value = text;
      });
      if ((await this.draw({ quietly: !last })) === 'invalid') return;
      if (performance.now() - slice > kLinkSliceMilliseconds) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        slice = performance.now();
      }
    }
  }

  // The page's address with the link to what is drawn; its message, if any, is shown once the
  // link is on the clipboard.
  async copyLink() {
    const { fragment, message } = this.session.writeLink();
    if (fragment !== null) {
      const address = location.href.split('#')[0];
      await copyText(fragment === '' ? address : `${address}#${fragment}`);
    }
    if (message !== '') await this.boxes.showInformation(message);
  }

  // "Nové zadání": another a and b on the same axes, the limits locked. `quietly` within a link.
  newInput({ quietly = false } = {}) {
    const [a, b, ...limits] = this.fields;
    a.value = '';
    b.value = '';
    for (const field of limits) field.readOnly = true;
    a.focus();
    if (quietly) return;
    this.changed();
    this.announce(this.session.newInputAnnouncement());
  }

  // "Mazání".
  erase() {
    this.session.erase();
    this.showPicture();
    for (const field of this.fields) field.value = '';
    this.fields[0].focus();
    this.announce(this.session.erasedAnnouncement());
  }

  // Every close request asks first; yes ends the program.
  async closeRequest() {
    if (await this.boxes.confirm(closeQuestion)) this.end();
  }
}
