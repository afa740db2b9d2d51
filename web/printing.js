// Printing the page: the printed page the program describes, put into the section the style
// sheet shows in print only, in place of the windows. It is filled in as the browser begins to
// print (its own Ctrl+P and menu included) and by "Tisk…" before it asks the browser to print.
// The browser does not tell the page the printer's resolution, so the picture is drawn afresh at
// the fixed print ratio, never a bitmap scaled up. The glyphs for it are fetched when the user
// first prints, not before (a screen fetches the tables of its own ratio only): "Tisk…" and
// Ctrl+P wait for them; a print from the browser's own menu before they are there draws at the
// picture's own ratio and fetches them for the next.
import { printRatio } from './pramik-description.js';

const byId = (id) => document.getElementById(id);

export class PagePrinting {
  // `session()` gives the core session once it is there, or null; `screenRatio()` the ratio the
  // picture is drawn at on the screen.
  constructor({ session, screenRatio }) {
    this.session = session;
    this.screenRatio = screenRatio;
    this.glyphs = null;
    this.ratioReady = false;
    this.canvas = byId('TiskObrazek');
    this.description = byId('TiskPopis');
    this.table = byId('TiskTabulka');
    window.addEventListener('beforeprint', () => {
      this.fill();
      this.prepare();
    });
  }

  // Fetches the glyph tables of the print ratio once; resolves when they are there or could not
  // be had.
  prepare() {
    const session = this.session();
    if (session === null) return Promise.resolve();
    if (this.glyphs === null) {
      this.glyphs = session.prepareFor(printRatio).then(
        () => {
          this.ratioReady = true;
        },
        () => {
          // Offline: the next print tries again.
          this.glyphs = null;
        },
      );
    }
    return this.glyphs;
  }

  fill() {
    const session = this.session();
    if (session === null) return;
    const ratio = this.ratioReady ? printRatio : this.screenRatio();
    const { picture, description } = session.printedPage(ratio);
    this.canvas.hidden = picture === null;
    if (picture !== null) {
      const { width, height, rgba } = picture;
      this.canvas.width = width;
      this.canvas.height = height;
      const pixels = new ImageData(new Uint8ClampedArray(rgba), width, height);
      this.canvas.getContext('2d').putImageData(pixels, 0, 0);
      this.canvas.dataset.ratio = String(ratio);
    }
    this.description.textContent = description;
    const { headings, rows } = session.table();
    const isEmpty = headings.length <= 1;
    this.table.hidden = isEmpty;
    const row = (cells, tag) => {
      const element = document.createElement('tr');
      for (const text of cells) {
        const cell = document.createElement(tag);
        cell.textContent = text;
        element.append(cell);
      }
      return element;
    };
    this.table.tHead.replaceChildren(isEmpty ? '' : row(headings, 'th'));
    this.table.tBodies[0].replaceChildren(...(isEmpty ? [] : rows.map((cells) => row(cells, 'td'))));
  }

  // "Tisk…": the browser's print dialog for the printed page.
  async print() {
    await this.prepare();
    this.fill();
    window.print();
  }
}
