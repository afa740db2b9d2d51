// The page's side of Pramik: the main window's commands, its About window and its message
// boxes, connected to the compiled core. Validation, messages, fault texts, the title and the
// picture's pixels all come from the core; this file only moves texts, focus and pixels between
// it and the page.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);

  // The long caption's laid-out width, in CSS pixels.
  const kLabel7Width = 645;

  const form1 = byId('Form1');
  const form2 = byId('Form2');
  const memo1 = byId('Memo1');
  const messageBox = byId('MessageBox');
  const picture = byId('obrazek');
  // The six fields by role, in the core's order: a, b, Xmin, Xmax, Ymin, Ymax.
  const fields = ['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7'].map(byId);
  const [Edit1, Edit2, Edit4, Edit5, Edit6, Edit7] = fields;
  // The tab order ends here and starts over at Edit1, as in a window.
  const firstInTabOrder = Edit1;
  const lastInTabOrder = Edit7;

  const kAboutLines = [
    '     Program vykresluje grafy lineárních funkcí a určuje souřadnice průsečíků s osami. ',
    '     Meze na osách je nutno volit symetricky. ',
    '',
    'Volby:',
    '',
    'Kreslení - po zadání všech údajů se vykreslí graf.',
    'Nové zadání - volíme pouze jinou hodnotu a, při této volbě nelze volit jiné meze na osách,',
    '                       pak volba Kreslení .',
    'Mazání - možno začít vše od začátku včetně jiných mezí na  osách, po zadání údajů stiskněte ',
    '              tlačítko Kreslení.',
    'Konec - ukončení aplikace.',
    '',
    '',
    'Pramik – kreslení grafů lineárních funkcí y = ax + b.',
    '',
  ];

  const kIcons = {
    stop:
      '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#d40000" stroke="#800000"/>' +
      '<path d="M10 10 22 22M22 10 10 22" stroke="white" stroke-width="4"/></svg>',
    question:
      '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="15" fill="#1c5cc8" stroke="#0a2d6e"/>' +
      '<path d="M11 12a5 5 0 1 1 7 4.6c-1.4.6-2 1.4-2 2.9V21" fill="none" stroke="white" ' +
      'stroke-width="3"/><circle cx="16" cy="25.5" r="2" fill="white"/></svg>',
  };

  // WebKitGTK names Shift+Tab "Unidentified" (the X key is ISO_Left_Tab); the key's code is Tab
  // in every engine.
  const IsTab = (event) => event.key === 'Tab' || event.code === 'Tab';

  let core = null;
  let pagePicture = null;
  let applicationTitle = '';
  let running = true;
  let resolveReady;
  const ready = new Promise((resolve) => {
    resolveReady = resolve;
  });

  // --- Message boxes --------------------------------------------------------------------------

  // Shows a modal box and resolves with the result of the button that closed it. The first
  // button is the default one and has the focus; Esc, the caption's close button and anything
  // else that closes the box give `cancel`. Buttons with an access letter are pressed by that
  // letter, with or without Alt.
  function showBox({ caption, text, icon, buttons, cancel }) {
    return new Promise((resolve) => {
      byId('MessageBoxCaption').textContent = caption;
      byId('MessageBoxText').textContent = text;
      const iconPlace = byId('MessageBoxIcon');
      iconPlace.innerHTML = icon ? kIcons[icon] : '';
      iconPlace.dataset.icon = icon || '';
      messageBox.setAttribute('role', icon ? 'alertdialog' : 'dialog');
      const row = byId('MessageBoxButtons');
      row.replaceChildren();
      const byLetter = new Map();
      let finished = false;
      const finish = (result) => {
        if (finished) return;
        finished = true;
        messageBox.removeEventListener('keydown', onKey);
        messageBox.removeEventListener('cancel', onCancel);
        messageBox.removeEventListener('close', onClose);
        byId('MessageBoxClose').onclick = null;
        if (messageBox.open) messageBox.close();
        resolve(result);
      };
      for (const choice of buttons) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'button';
        if (choice.accessLetter) {
          // "&Yes": the letter after the ampersand is underlined and presses the button.
          const at = choice.label.indexOf(choice.accessLetter);
          const underlined = document.createElement('u');
          underlined.textContent = choice.label.slice(at, at + 1);
          button.append(choice.label.slice(0, at), underlined, choice.label.slice(at + 1));
          button.accessKey = choice.accessLetter.toLowerCase();
          byLetter.set(choice.accessLetter.toLowerCase(), choice.result);
        } else {
          button.textContent = choice.label;
        }
        button.addEventListener('click', () => finish(choice.result));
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
        } else if (IsTab(event)) {
          event.preventDefault();
          const step = event.shiftKey ? choices.length - 1 : 1;
          choices[at < 0 ? 0 : (at + step) % choices.length].focus();
        } else if (event.key === 'Enter') {
          event.preventDefault();
          finish(buttons[Math.max(at, 0)].result);
        }
      };
      const onCancel = (event) => {
        event.preventDefault();
        finish(cancel);
      };
      // The browser may close a box itself (a second Esc): that, too, is the cancel answer.
      const onClose = () => finish(cancel);
      messageBox.addEventListener('keydown', onKey);
      messageBox.addEventListener('cancel', onCancel);
      messageBox.addEventListener('close', onClose);
      byId('MessageBoxClose').onclick = () => finish(cancel);
      messageBox.showModal();
      row.firstElementChild.focus();
    });
  }

  // Validation failures: no icon, the application title, "OK" for Enter and Esc alike.
  function ShowInformation(text) {
    return showBox({
      caption: applicationTitle,
      text,
      icon: null,
      buttons: [{ label: 'OK', result: true }],
      cancel: true,
    });
  }

  // Arithmetic faults: the text already has its full stop; the stop icon.
  function ShowFault(text) {
    return showBox({
      caption: applicationTitle,
      text,
      icon: 'stop',
      buttons: [{ label: 'OK', result: true }],
      cancel: true,
    });
  }

  // Only "Yes" counts as yes; every other way out of the box is no.
  function Confirm(text) {
    return showBox({
      caption: 'Confirm',
      text,
      icon: 'question',
      buttons: [
        { label: 'Yes', accessLetter: 'Y', result: true },
        { label: 'No', accessLetter: 'N', result: false },
      ],
      cancel: false,
    });
  }

  // --- The picture ----------------------------------------------------------------------------

  let imageData = null;

  // Puts the bitmap on the page's canvas, pixel for pixel, and shows or hides the picture.
  function ShowPicture() {
    if (pagePicture.hasBitmap()) {
      const width = pagePicture.bitmapWidth();
      const height = pagePicture.bitmapHeight();
      if (picture.width !== width || picture.height !== height) {
        picture.width = width;
        picture.height = height;
      }
      if (imageData === null || imageData.width !== width || imageData.height !== height) {
        imageData = new ImageData(width, height);
      }
      imageData.data.set(pagePicture.rgba());
      picture.getContext('2d').putImageData(imageData, 0, 0);
    }
    picture.classList.toggle('hidden', !pagePicture.visible());
    const description = pagePicture.description();
    if (description) picture.setAttribute('aria-description', description);
  }

  // --- Commands -------------------------------------------------------------------------------

  function Texts() {
    return fields.map((field) => field.value);
  }

  // "Kreslení".
  async function Button1Click(event) {
    await ready;
    const start = event ? event.timeStamp : performance.now();
    const handlerStart = performance.now();
    // A zoom that was not reported as a resize is caught up with here.
    FollowPixelRatio();
    for (const field of fields) field.readOnly = false;
    const outcome = pagePicture.draw(...Texts());
    // A fault may have painted part of the drawing already; that stays.
    ShowPicture();
    const painted = performance.now();
    performance.measure('pramik:draw', { start, end: painted });
    performance.measure('pramik:draw-handler', { start: handlerStart, end: painted });
    if (outcome.kind === 'invalid') {
      if (outcome.focus >= 0) fields[outcome.focus].focus();
      await ShowInformation(outcome.message);
    } else if (outcome.kind === 'fault') {
      await ShowFault(outcome.message);
    }
  }

  // "Nové zadání".
  function Button2Click() {
    Edit1.value = '';
    Edit2.value = '';
    for (const field of [Edit4, Edit5, Edit6, Edit7]) field.readOnly = true;
    Edit1.focus();
  }

  // "Konec": the same close request as the caption's close button.
  function Button3Click() {
    return CloseRequest();
  }

  // "Mazání".
  async function Button4Click() {
    await ready;
    pagePicture.erase();
    ShowPicture();
    for (const field of fields) field.value = '';
    Edit1.focus();
  }

  // Every close request asks first; "Yes" ends the program.
  async function CloseRequest() {
    if (!running) return;
    if (await Confirm('Opravdu chcete skončit?')) EndProgram();
  }

  // A page cannot close itself: the window goes away and the page says the program has ended.
  function EndProgram() {
    running = false;
    if (form2.open) form2.close();
    form1.hidden = true;
    const ended = byId('Ended');
    ended.hidden = false;
    byId('StartAgain').focus();
  }

  // --- The About window -----------------------------------------------------------------------

  let aboutFocus = memo1;

  // The About window's "Konec" and its caption's close button. The browser gives the focus back
  // to where it was when the window opened, which may be the menu; from there it goes on to the
  // control that had it before.
  function CloseAbout() {
    form2.close();
    leaveMenu();
  }

  function Oprogramu1Click() {
    if (form2.open || !running) return;
    form2.showModal();
    aboutFocus.focus();
  }

  // A click beside a modal window (on its backdrop) leaves the focus where it was; so does a
  // click on a message box's text or caption, whose buttons keep the focus.
  form2.addEventListener('mousedown', (event) => {
    if (event.target === form2) event.preventDefault();
  });
  messageBox.addEventListener('mousedown', (event) => {
    if (!event.target.closest('#MessageBoxButtons button')) event.preventDefault();
  });

  // Tab goes round the About window's two controls, never to the window itself. Esc does not
  // close it: like the desktop window, it closes by its "Konec" and its caption's button only.
  form2.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
    } else if (IsTab(event)) {
      event.preventDefault();
      (document.activeElement === memo1 ? byId('Form2Button1') : memo1).focus();
    }
  });
  form2.addEventListener('cancel', (event) => event.preventDefault());

  form2.addEventListener('focusin', (event) => {
    if (event.target === memo1 || event.target === byId('Form2Button1')) aboutFocus = event.target;
  });

  // --- Wiring ---------------------------------------------------------------------------------

  // A handler runs to its end before the next event is taken, as in the window: clicks that
  // arrive while a command waits for its box are not taken (the box is modal anyway).
  let handlerRunning = false;
  function Handler(handler) {
    return async (event) => {
      if (handlerRunning || !running) return;
      handlerRunning = true;
      try {
        await handler(event);
      } finally {
        handlerRunning = false;
      }
    };
  }

  byId('Button1').addEventListener('click', Handler(Button1Click));
  byId('Button2').addEventListener('click', Handler(Button2Click));
  byId('Button4').addEventListener('click', Handler(Button4Click));
  byId('Button3').addEventListener('click', Handler(Button3Click));
  byId('Form1Close').addEventListener('click', Handler(CloseRequest));
  byId('Oprogramu1').addEventListener('click', Handler(Oprogramu1Click));
  byId('Form2Button1').addEventListener('click', () => CloseAbout());
  byId('Form2Close').addEventListener('click', () => CloseAbout());
  byId('StartAgain').addEventListener('click', () => location.reload());

  form1.addEventListener('keydown', (event) => {
    if (IsTab(event) && !event.shiftKey && event.target === lastInTabOrder) {
      event.preventDefault();
      firstInTabOrder.focus();
    } else if (IsTab(event) && event.shiftKey && event.target === firstInTabOrder) {
      event.preventDefault();
      lastInTabOrder.focus();
    }
  });

  // F10 takes the keyboard to the menu bar, Esc back to the window. The menu never keeps the
  // focus: a click on it leaves the focus where it is, and after the About window the focus goes
  // back to the control that had it before the menu.
  let focusBeforeMenu = null;
  byId('Oprogramu1').addEventListener('mousedown', (event) => event.preventDefault());
  const leaveMenu = () => {
    if (document.activeElement === byId('Oprogramu1')) (focusBeforeMenu || Edit1).focus();
  };
  // Esc closes the window through the browser, which reports it afterwards.
  form2.addEventListener('close', leaveMenu);
  document.addEventListener('keydown', (event) => {
    if (!running || form2.open || messageBox.open) return;
    if (event.key === 'F10' && !event.shiftKey) {
      event.preventDefault();
      focusBeforeMenu = document.activeElement;
      byId('Oprogramu1').focus();
    } else if (event.key === 'Escape' && document.activeElement === byId('Oprogramu1')) {
      event.preventDefault();
      (focusBeforeMenu || Edit1).focus();
    }
  });

  // Closing the tab or leaving the page while the program runs asks first.
  window.addEventListener('beforeunload', (event) => {
    if (!running) return;
    event.preventDefault();
    event.returnValue = '';
  });

  memo1.value = kAboutLines.join('\n');
  Edit1.focus();

  // The long caption is set in a face a little wider than the one the layout was drawn with; if
  // it overruns its laid-out width, it is narrowed to fit, as in the desktop window.
  document.fonts.ready.then(() => {
    const caption = byId('Label7').firstElementChild;
    const width = caption.getBoundingClientRect().width / pageZoom;
    if (width > kLabel7Width) caption.style.transform = `scaleX(${kLabel7Width / width})`;
  });

  // The page's file name gives the application title, by the program's own rule.
  function PageFileName() {
    const path = location.pathname;
    return decodeURIComponent(path.slice(path.lastIndexOf('/') + 1));
  }

  // Where the viewport is narrower or lower than the window, the page is zoomed out to fit it:
  // the main window, the About window and the boxes together, nothing cut and nothing to scroll.
  // The window with its place on the page takes 800 x 574 CSS pixels.
  const kPageWidth = 800;
  const kPageHeight = 574;
  let pageZoom = 1;
  function FitToViewport() {
    const width = document.documentElement.clientWidth || window.innerWidth;
    const height = window.innerHeight;
    pageZoom = Math.min(1, width / kPageWidth, height / kPageHeight);
    document.documentElement.style.zoom = pageZoom < 1 ? String(pageZoom) : '';
  }
  FitToViewport();

  // After a browser zoom, or on a screen of another density, the picture is drawn again at the
  // new ratio rather than its bitmap stretched.
  function FollowPixelRatio() {
    if (!pagePicture) return;
    if (!pagePicture.setDevicePixelRatio((window.devicePixelRatio || 1) * pageZoom)) return;
    if (!pagePicture.hasBitmap()) {
      picture.width = pagePicture.width();
      picture.height = pagePicture.height();
    }
    ShowPicture();
  }
  window.addEventListener('resize', () => {
    FitToViewport();
    FollowPixelRatio();
  });
  // A change of density alone is not always reported as a resize.
  function WatchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener(
      'change',
      () => {
        FollowPixelRatio();
        WatchDensity();
      },
      { once: true },
    );
  }
  WatchDensity();

  createPramikCore().then((module) => {
    core = module;
    applicationTitle = core.applicationTitle(PageFileName());
    // The bitmap has the device pixels of the picture as shown, zoomed out or not.
    pagePicture = new core.PagePicture((window.devicePixelRatio || 1) * pageZoom);
    picture.width = pagePicture.width();
    picture.height = pagePicture.height();
    const description = pagePicture.description();
    if (description) picture.setAttribute('aria-description', description);
    performance.mark('pramik:ready');
    document.documentElement.dataset.ready = 'true';
    resolveReady();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
})();
