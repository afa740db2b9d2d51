// The page's message boxes, as the windows' description gives them: the information box of a
// wrong entry, the confirmation box of the close request and the fault box. They are modal
// dialogs over the page.
import { boxes } from './pramik-description.js';

const byId = (id) => document.getElementById(id);

// WebKitGTK names Shift+Tab "Unidentified" (the X key is ISO_Left_Tab); the key's code is Tab
// in every engine.
export const isTab = (event) => event.key === 'Tab' || event.code === 'Tab';

const kIcons = {
  stop:
    '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#d40000" stroke="#800000"/>' +
    '<path d="M10 10 22 22M22 10 10 22" stroke="white" stroke-width="4"/></svg>',
  question:
    '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#1c5cc8" stroke="#0a2d6e"/>' +
    '<path d="M11 12a5 5 0 1 1 7 4.6c-1.4.6-2 1.4-2 2.9V21" fill="none" stroke="white" ' +
    'stroke-width="3"/><circle cx="16" cy="25.5" r="2" fill="white"/></svg>',
};

export class MessageBoxes {
  constructor() {
    this.dialog = byId('MessageBox');
    // A click on the box's text or caption, or beside it, leaves the focus on its buttons.
    this.dialog.addEventListener('mousedown', (event) => {
      if (!event.target.closest('#MessageBoxButtons button')) event.preventDefault();
    });
    // Boxes without a title of their own take the application's.
    this.applicationTitle = '';
  }

  get open() {
    return this.dialog.open;
  }

  // A wrong entry's message.
  showInformation(text) {
    return this.show(boxes.information, text);
  }

  // An arithmetic fault; the text already has its full stop.
  showFault(text) {
    return this.show(boxes.fault, text);
  }

  // True only when the yes button was pressed; every other way out of the box is no.
  confirm(text) {
    return this.show(boxes.confirmation, text);
  }

  // Shows a box modally and resolves with what the button that closed it answers. The first
  // button is the default one and has the focus; Esc, the caption's close button and anything
  // else that closes the box give the cancel button's answer. Buttons with an access letter are
  // pressed by that letter, with or without Alt.
  show(box, text) {
    const dialog = this.dialog;
    const cancel = box.buttons[box.cancel].yes;
    return new Promise((resolve) => {
      byId('MessageBoxCaption').textContent = box.title || this.applicationTitle;
      byId('MessageBoxText').textContent = text;
      const iconPlace = byId('MessageBoxIcon');
      iconPlace.innerHTML = box.icon ? kIcons[box.icon] : '';
      iconPlace.dataset.icon = box.icon;
      dialog.setAttribute('role', box.icon ? 'alertdialog' : 'dialog');
      const row = byId('MessageBoxButtons');
      row.replaceChildren();
      const byLetter = new Map();
      let finished = false;
      const finish = (result) => {
        if (finished) return;
        finished = true;
        dialog.removeEventListener('keydown', onKey);
        dialog.removeEventListener('cancel', onCancel);
        dialog.removeEventListener('close', onClose);
        byId('MessageBoxClose').onclick = null;
        if (dialog.open) dialog.close();
        resolve(result);
      };
      for (const choice of box.buttons) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'button';
        if (choice.accessLetter) {
          // The access letter is underlined and presses the button.
          const at = choice.label.indexOf(choice.accessLetter);
          const underlined = document.createElement('u');
          underlined.textContent = choice.label.slice(at, at + 1);
          button.append(choice.label.slice(0, at), underlined, choice.label.slice(at + 1));
          button.accessKey = choice.accessLetter.toLowerCase();
          byLetter.set(choice.accessLetter.toLowerCase(), choice.yes);
        } else {
          button.textContent = choice.label;
        }
        button.addEventListener('click', () => finish(choice.yes));
        row.append(button);
      }
      // The keyboard stays in the box, as in a desktop box: Tab and Shift+Tab go round its
      // buttons (never to the box itself or the page), and Enter presses the focused button.
      const onKey = (event) => {
        if (event.ctrlKey || event.metaKey) return;
        const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
        const choices = [...row.children];
        const at = choices.indexOf(document.activeElement);
        if (byLetter.has(letter)) {
          event.preventDefault();
          finish(byLetter.get(letter));
        } else if (isTab(event)) {
          event.preventDefault();
          const step = event.shiftKey ? choices.length - 1 : 1;
          choices[at < 0 ? 0 : (at + step) % choices.length].focus();
        } else if (event.key === 'Enter') {
          event.preventDefault();
          finish(box.buttons[Math.max(at, 0)].yes);
        }
      };
      const onCancel = (event) => {
        event.preventDefault();
        finish(cancel);
      };
      // The browser may close a box itself (a second Esc): that, too, is the cancel answer.
      const onClose = () => finish(cancel);
      dialog.addEventListener('keydown', onKey);
      dialog.addEventListener('cancel', onCancel);
      dialog.addEventListener('close', onClose);
      byId('MessageBoxClose').onclick = () => finish(cancel);
      dialog.showModal();
      row.firstElementChild.focus();
    });
  }
}
