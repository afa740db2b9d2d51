// The picture's menu on the page and the table of values it opens. The menu opens on a drawn
// picture by a right click, a long press and the keyboard (the context-menu key or Shift+F10):
// "Kopírovat obrázek" puts the PNG on the clipboard, "Kopírovat odkaz" the page's address with
// the link to what is drawn, "Tisk…" prints the printed page, "Uložit obrázek…" downloads the PNG or the
// SVG pramik-plot writes, "Tabulka hodnot" opens the table beside the window (a sheet in one
// column), which follows every command while open. The cells, the headings and the SVG come from
// the core; this only puts them on the page.
import { pictureMenu, tableWindow } from './pramik-description.js';

const byId = (id) => document.getElementById(id);
const controlOf = (kind) => tableWindow.controls.find((control) => control.kind === kind);

// A press held this long without moving opens the menu, as touch screens do.
const kLongPressMilliseconds = 500;

export class TableWindow {
  constructor() {
    this.element = byId(tableWindow.name);
    this.table = byId(controlOf('table').id);
    this.empty = byId(controlOf('caption').id);
    const button = byId(controlOf('pushButton').id);
    this.controls = [this.table, button];
    this.text = '';
    // Esc does not close it, as in the desktop window: its button and its caption's close do.
    this.element.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') event.preventDefault();
      else if ((event.ctrlKey || event.metaKey) && event.key === 'c') this.copy(event);
    });
    this.element.addEventListener('cancel', (event) => event.preventDefault());
    button.addEventListener('click', () => this.close());
    byId(`${tableWindow.name}Close`).addEventListener('click', () => this.close());
    // The arrows go from cell to cell, each cell announced with its column's heading.
    this.table.addEventListener('keydown', (event) => this.moveInTable(event));
  }

  get open() {
    return this.element.open;
  }

  // Not modal: the main window goes on working beside it.
  show() {
    if (!this.element.open) this.element.show();
    (this.empty.hidden ? this.table : this.controls[1]).focus();
  }

  close() {
    this.element.close();
  }

  // Shows the core's table: { headings, rows }, and keeps its text for copying.
  update({ headings, rows }, text) {
    // A redraw at another ratio changes no cell: the table, and a screen reader's place in it, stay.
    if (text === this.text) return;
    this.text = text;
    const isEmpty = headings.length <= 1;
    this.table.hidden = isEmpty;
    this.empty.hidden = !isEmpty;
    const head = document.createElement('tr');
    for (const heading of headings) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = heading;
      head.append(cell);
    }
    this.table.tHead.replaceChildren(head);
    const body = this.table.tBodies[0];
    body.replaceChildren(
      ...rows.map((cells) => {
        const row = document.createElement('tr');
        for (const text of cells) {
          const cell = document.createElement('td');
          cell.textContent = text;
          cell.tabIndex = -1;
          row.append(cell);
        }
        return row;
      }),
    );
    if (isEmpty && this.element.contains(document.activeElement)) this.controls[1].focus();
  }

  moveInTable(event) {
    const cell = event.target.closest('td');
    const moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    const rows = this.table.tBodies[0].rows;
    if (!cell) {
      rows[0]?.cells[0]?.focus();
      return;
    }
    const row = cell.parentElement.sectionRowIndex + move[0];
    const column = cell.cellIndex + move[1];
    rows[row]?.cells[column]?.focus();
  }

  // The selected text, if the user selected some in the table, or the whole table.
  copy(event) {
    const selected = String(window.getSelection?.() ?? '');
    if (selected !== '') return;
    event.preventDefault();
    navigator.clipboard?.writeText(this.text).catch(() => {});
  }
}

// The picture's menu. `commands()` gives the main window's commands once the core is there, or
// null; `drawn()` says whether a drawn picture is shown.
export class PictureMenu {
  constructor({ picture, commands, drawn, table, printing }) {
    this.element = byId(pictureMenu.name);
    this.picture = picture;
    this.commands = commands;
    this.drawn = drawn;
    this.table = table;
    this.items = pictureMenu.items.map((item) => byId(item.name));
    this.saveItems = [byId('UlozitPng'), byId('UlozitSvg')];
    this.focusBefore = null;
    // The picture takes no pointer input itself (as in the window): its clicks and presses land
    // on the window's client area under it.
    this.area = picture.parentElement;
    this.area.addEventListener('contextmenu', (event) => {
      if (!this.onPicture(event) || !this.drawn()) return;
      event.preventDefault();
      this.open(event.clientX, event.clientY);
    });
    this.watchLongPress();
    picture.addEventListener('keydown', (event) => {
      if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
        event.preventDefault();
        const box = picture.getBoundingClientRect();
        this.open(box.left + box.width / 2, box.top + box.height / 2);
      }
    });
    const [copy, copyLink, save, tabulate, print] = this.items;
    print.addEventListener('click', () => this.choose(() => printing.print()));
    copy.addEventListener('click', () => this.choose(() => this.copyPicture()));
    copyLink.addEventListener('click', () => this.choose(() => this.commands()?.copyLink()));
    save.addEventListener('click', () => this.offerSaving());
    tabulate.addEventListener('click', () => this.choose(() => this.table.show()));
    this.saveItems[0].addEventListener('click', () => this.choose(() => this.savePng()));
    this.saveItems[1].addEventListener('click', () => this.choose(() => this.saveSvg()));
    this.element.addEventListener('keydown', (event) => this.onKey(event));
    document.addEventListener('pointerdown', (event) => {
      if (!this.element.hidden && !this.element.contains(event.target)) this.close();
    });
  }

  onPicture({ clientX, clientY }) {
    const box = this.picture.getBoundingClientRect();
    return clientX >= box.left && clientX < box.right && clientY >= box.top && clientY < box.bottom;
  }

  watchLongPress() {
    let timer = 0;
    let start = null;
    const cancel = () => {
      clearTimeout(timer);
      timer = 0;
    };
    this.area.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' || !this.onPicture(event)) return;
      start = { x: event.clientX, y: event.clientY };
      cancel();
      timer = setTimeout(() => this.open(start.x, start.y), kLongPressMilliseconds);
    });
    this.area.addEventListener('pointermove', (event) => {
      if (start && Math.hypot(event.clientX - start.x, event.clientY - start.y) > 10) cancel();
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      this.area.addEventListener(type, cancel);
    }
  }

  get isOpen() {
    return !this.element.hidden;
  }

  shown() {
    return [...this.element.children].filter((item) => !item.hidden);
  }

  // Only on a drawn picture that is shown; elsewhere nothing opens.
  open(x, y) {
    if (!this.drawn() || this.commands() === null) return;
    this.focusBefore = document.activeElement;
    for (const item of this.items) item.hidden = false;
    for (const item of this.saveItems) item.hidden = true;
    this.element.hidden = false;
    const { width, height } = this.element.getBoundingClientRect();
    // Within the viewport less its scroll bars, so that the page never scrolls sideways for it.
    const { clientWidth, clientHeight } = document.documentElement;
    const left = Math.max(0, Math.min(x, clientWidth - width));
    const top = Math.max(0, Math.min(y, clientHeight - height));
    this.element.style.left = `${left + window.scrollX}px`;
    this.element.style.top = `${top + window.scrollY}px`;
    this.items[0].focus();
  }

  close() {
    if (this.element.hidden) return;
    this.element.hidden = true;
    if (this.element.contains(document.activeElement) || document.activeElement === document.body) {
      this.focusBefore?.focus();
    }
  }

  choose(action) {
    this.close();
    action();
  }

  // The kind of file is asked in the menu itself.
  offerSaving() {
    for (const item of this.items) item.hidden = true;
    for (const item of this.saveItems) item.hidden = false;
    this.saveItems[0].focus();
  }

  onKey(event) {
    const items = this.shown();
    const at = items.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length].focus();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      this.close();
    }
  }

  pngBlob() {
    return new Promise((resolve) => this.picture.toBlob(resolve, 'image/png'));
  }

  copyPicture() {
    if (typeof ClipboardItem === 'undefined' || !navigator.clipboard?.write) return;
    navigator.clipboard.write([new ClipboardItem({ 'image/png': this.pngBlob() })]).catch(() => {});
  }

  static download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  }

  async savePng() {
    const blob = await this.pngBlob();
    if (blob) PictureMenu.download(blob, 'graf.png');
  }

  saveSvg() {
    const svg = this.commands().session.svg();
    PictureMenu.download(new Blob([svg], { type: 'image/svg+xml' }), 'graf.svg');
  }
}
