// The browser edition end to end: the built page served from its site folder, in Debian's
// Chromium. The picture is compared pixel for pixel with pramik-plot's PNG of the same request.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvasPicture,
  coreReady,
  decodePng,
  description,
  launchBrowser,
  openPage,
  pictureDifferences,
  pixelAt,
  plotPicture,
  serveSite,
} from './support.mjs';
import { launchEngine, waitFor } from './engines.mjs';

const { mainWindow, aboutWindow } = description;
const controlNamed = (window, name) => window.controls.find((control) => control.name === name);
// The six fields by role (a, b, Xmin, Xmax, Ymin, Ymax) and their initial texts.
const kFieldIds = description.fieldsByRole;
const kInitialTexts = kFieldIds.map((id) => controlNamed(mainWindow, id).text);
const kBlack = [0, 0, 0];
const kWhite = [255, 255, 255];

async function fieldTexts(page) {
  return page.evaluate((ids) => ids.map((id) => document.getElementById(id).value), kFieldIds);
}

async function setFields(page, texts) {
  for (let i = 0; i < kFieldIds.length; ++i) {
    if (texts[i] !== undefined) await page.fill(`#${kFieldIds[i]}`, texts[i]);
  }
}

async function focusedId(page) {
  return page.evaluate(() => document.activeElement && document.activeElement.id);
}

// The open message box as the user sees it.
async function shownBox(page) {
  await page.waitForSelector('#MessageBox[open]');
  return page.evaluate(() => ({
    caption: document.getElementById('MessageBoxCaption').textContent,
    text: document.getElementById('MessageBoxText').textContent,
    icon: document.getElementById('MessageBoxIcon').dataset.icon,
    buttons: [...document.getElementById('MessageBoxButtons').children].map((button) => ({
      text: button.textContent,
      accessLetter: button.querySelector('u') ? button.querySelector('u').textContent : '',
    })),
    focused: document.activeElement.textContent,
  }));
}

async function boxClosed(page) {
  await page.waitForSelector('#MessageBox:not([open])', { state: 'attached' });
}

async function draw(page) {
  await page.click('#Button1');
}

// Kreslení, waiting until the canvas is painted: after a zoom the page may first fetch the glyphs
// for the new ratio.
async function drawAfterZoom(page) {
  const drawn = await page.evaluate(() => performance.getEntriesByName('pramik:drawn').length);
  await draw(page);
  await page.waitForFunction((count) => performance.getEntriesByName('pramik:drawn').length > count, drawn);
}

async function assertPictureIs(page, plotArguments) {
  const differences = pictureDifferences(await canvasPicture(page), plotPicture(plotArguments));
  assert.deepEqual(differences, [], `the canvas differs from pramik-plot ${plotArguments.join(' ')}`);
}

describe('the page in Chromium', () => {
  let server;
  let browser;

  before(async () => {
    server = await serveSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function withPage(body, file) {
    const page = await openPage(browser.context, server.base, file);
    try {
      await body(page);
      assert.deepEqual(page.problems, [], 'the page reported errors');
    } finally {
      await page.close();
    }
  }

  // The printed page through @media print, as page.pdf prints it: the title, the picture drawn
  // at the page's print ratio (4) and stored whole, pramik-plot --scale=4's pixels, the
  // description and the table; none of the windows. Filled in as printing begins, so a print
  // after another drawing holds it.
  test('prints the title, the picture at ratio 4, its description and the table, without the windows', () =>
    withPage(async (page) => {
      const printed = async () => {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pramik-print-'));
        try {
          const pdf = path.join(folder, 'graf.pdf');
          fs.writeFileSync(pdf, await page.pdf({ format: 'A4' }));
          execFileSync('pdfimages', ['-png', pdf, path.join(folder, 'obrazek')]);
          const images = fs.readdirSync(folder).filter((name) => name.startsWith('obrazek'));
          const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
          return {
            images: images.map((name) => decodePng(fs.readFileSync(path.join(folder, name)))),
            words: text.replace(/\s+/g, ' ').trim(),
          };
        } finally {
          fs.rmSync(folder, { recursive: true, force: true });
        }
      };
      await setFields(page, ['-0.5', '-4', '-8', '8', '-6', '6']);
      await drawAfterZoom(page);
      await page.click('#Button2');
      await setFields(page, ['1', '0']);
      await drawAfterZoom(page);
      // "Tisk…" from the picture's menu, the browser's print dialog stood in for.
      await page.evaluate(() => {
        window.pramikPrints = 0;
        window.print = () => {
          window.pramikPrints += 1;
        };
      });
      await page.focus('#obrazek');
      await page.keyboard.press('Shift+F10');
      await page.waitForSelector('#PopupMenu1:not([hidden])');
      await page.click('#Tisk1');
      await page.waitForFunction(() => window.pramikPrints === 1);
      assert.equal(await page.evaluate(() => document.getElementById('TiskObrazek').dataset.ratio), '4');

      const lines = ['--x=-8,8', '--y=-6,6', '--line=-0.5,-4', '--line=1,0'];
      const first = await printed();
      assert.equal(first.images.length, 1, 'the picture alone, no mask');
      assert.deepEqual(pictureDifferences(first.images[0], plotPicture([...lines, '--scale=4'])), []);
      const pictureWords = await page.evaluate(() => document.getElementById('TiskPopis').textContent);
      assert.ok(first.words.startsWith('Graf lineární funkce y=ax+b '), first.words);
      assert.ok(first.words.includes(pictureWords.replace(/\s+/g, ' ')), first.words);
      assert.ok(pictureWords.includes('y = -0,5x - 4'), pictureWords);
      assert.ok(first.words.replace(/ /g, '').includes('xy=-0,5x-4y=x-80.00-8.00'), first.words);
      for (const chrome of ['Kreslení', 'Zadejte a', 'Xmin']) {
        assert.ok(!first.words.includes(chrome), `the window's ${chrome} is not printed`);
      }

      // Ctrl+P or the browser's menu: the page prints what is drawn by then.
      await page.click('#Button2');
      await setFields(page, ['2', '1']);
      await drawAfterZoom(page);
      const second = await printed();
      assert.deepEqual(
        pictureDifferences(second.images[0], plotPicture([...lines, '--line=2,1', '--scale=4'])),
        [],
      );
    }));

  // The tab order and the boxes' title from the page's file name are page_core_test.mjs's, which
  // runs in Chromium too.
  test('starts with the window laid out, the initial texts, an empty picture and the focus in a', () =>
    withPage(async (page) => {
      const layout = await page.evaluate((window) => {
        const client = document.querySelector(`#${window.name} .client`).getBoundingClientRect();
        const frame = document.getElementById(window.name).getBoundingClientRect();
        const controls = window.controls.map((control) => {
          const element = document.getElementById(control.id);
          const r = element.getBoundingClientRect();
          const style = getComputedStyle(element);
          return {
            name: control.name,
            place: [r.left - client.left, r.top - client.top, r.width, r.height],
            text: element instanceof HTMLInputElement ? element.value : element.textContent,
            font: { pixelHeight: parseFloat(style.fontSize), bold: Number(style.fontWeight) >= 700 },
            readOnly: element.readOnly === true,
            name_: element.labels?.[0]?.textContent ?? element.getAttribute('aria-label') ?? '',
            accessibleDescription:
              document.getElementById(element.getAttribute('aria-describedby'))?.textContent ?? '',
          };
        });
        return {
          frame: [frame.left, frame.top, frame.width, frame.height],
          client: [client.width, client.height],
          caption: document.getElementById(`${window.name}Caption`).textContent,
          menu: window.menu.items.map((item) => document.getElementById(item.name).textContent),
          controls,
          pictureShown: getComputedStyle(document.getElementById('obrazek')).visibility === 'visible',
        };
      }, mainWindow);
      assert.deepEqual(layout.frame, mainWindow.outer);
      assert.deepEqual(layout.client, mainWindow.client);
      assert.equal(layout.caption, mainWindow.caption);
      assert.deepEqual(layout.menu, mainWindow.menu.items.map((item) => item.caption));
      for (const [i, control] of mainWindow.controls.entries()) {
        const shown = layout.controls[i];
        assert.deepEqual(shown.place, control.place, control.name);
        assert.equal(shown.text, control.text, control.name);
        assert.deepEqual(shown.font, control.font, control.name);
        assert.equal(shown.readOnly, false, control.name);
        if (control.kind === 'entryField') {
          assert.equal(shown.name_, control.accessibleName, control.name);
          assert.equal(shown.accessibleDescription, control.accessibleDescription, control.name);
        }
      }
      assert.deepEqual(await fieldTexts(page), kInitialTexts);
      assert.equal(await focusedId(page), 'Edit1');
      assert.ok(layout.pictureShown);
      const empty = await canvasPicture(page);
      assert.deepEqual([empty.width, empty.height], [649, 441]);
      assert.ok(empty.alpha.every((alpha) => alpha === 0), 'nothing is painted before a drawing');
    }));

  test('Kreslení on the initial texts paints pramik-plot\'s picture, pixel for pixel', () =>
    withPage(async (page) => {
      await draw(page);
      await assertPictureIs(page, []);
      assert.equal(await focusedId(page), 'Button1');
      const described = await page.evaluate(
        () => document.getElementById(document.getElementById('obrazek').getAttribute('aria-describedby')).textContent,
      );
      assert.ok(described.includes('1,50') && described.includes('3,00'), described);
      assert.deepEqual(await fieldTexts(page), kInitialTexts);
    }));

  test('Nové zadání locks the limits and the next Kreslení adds a line on the same axes', () =>
    withPage(async (page) => {
      await draw(page);
      const background = (id) => page.evaluate((id) => getComputedStyle(document.getElementById(id)).backgroundColor, id);
      assert.equal(await background('Edit4'), 'rgb(255, 255, 255)');
      await page.click('#Button2');
      assert.deepEqual(await fieldTexts(page), ['', '', '-5', '5', '-10', '10']);
      assert.equal(await focusedId(page), 'Edit1');
      // Locked, the limits show the read-only look, the button face behind their text.
      assert.deepEqual(
        await Promise.all(['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7'].map(background)),
        ['rgb(255, 255, 255)', 'rgb(255, 255, 255)', ...Array(4).fill('rgb(240, 240, 240)')],
      );
      await page.focus('#Edit4');
      await page.keyboard.type('7');
      assert.equal(await page.inputValue('#Edit4'), '-5', 'a read-only limit does not change');

      // a and b still empty: b is reported, and the limits are editable again.
      await draw(page);
      assert.equal((await shownBox(page)).text, 'Chybně zadaný údaj b');
      await page.keyboard.press('Enter');
      await boxClosed(page);
      assert.equal(await focusedId(page), 'Edit2');
      assert.equal(await page.evaluate(() => document.getElementById('Edit4').readOnly), false);
      assert.equal(await background('Edit4'), 'rgb(255, 255, 255)');

      await setFields(page, ['1', '0']);
      await draw(page);
      await assertPictureIs(page, ['--line=-2,3', '--line=1,0']);
    }));

  test('Mazání hides the picture and empties the fields; the next drawing is on white', () =>
    withPage(async (page) => {
      await page.click('#Button4');
      assert.deepEqual(await fieldTexts(page), ['', '', '', '', '', '']);
      assert.equal(await focusedId(page), 'Edit1');
      // Hidden from the eye only: screen readers still find it.
      const hidden = () => page.evaluate(() =>
        (getComputedStyle(document.getElementById('obrazek')).opacity === '0' ? 'hidden' : 'visible'));
      assert.equal(await hidden(), 'hidden');

      await setFields(page, kInitialTexts);
      await draw(page);
      assert.equal(await hidden(), 'visible');
      await assertPictureIs(page, []);

      // After Nové zadání the limits stay read-only through Mazání, until the next Kreslení.
      await page.click('#Button2');
      await page.click('#Button4');
      assert.equal(await page.evaluate(() => document.getElementById('Edit5').readOnly), true);
      await setFields(page, ['-0.5', '-4']);
      await page.focus('#Edit5');
      await page.keyboard.type('8');
      assert.equal(await page.inputValue('#Edit5'), '');

      await draw(page);
      assert.equal((await shownBox(page)).text, 'Chybně zadaný údaj Xmin');
      await page.keyboard.press('Escape');
      await boxClosed(page);
      assert.equal(await focusedId(page), 'Button1', 'Xmin leaves the focus where it was');
      await setFields(page, [undefined, undefined, '-8', '8', '-6', '6']);
      await draw(page);
      await assertPictureIs(page, ['--line=-0.5,-4', '--x=-8,8', '--y=-6,6']);
    }));

  // Each box: its title, text, icon, buttons, the focused default, and how it closes.
  const kBoxCases = [
    {
      name: 'a wrong b, closed with Enter',
      texts: ['x', 'y'],
      key: 'Enter',
      box: { caption: 'pramik', text: 'Chybně zadaný údaj b', icon: '' },
      focus: 'Edit2',
    },
    {
      name: 'a zero a, closed with Esc',
      texts: ['-0', '3'],
      key: 'Escape',
      box: { caption: 'pramik', text: 'Chybně zadaný údaj a', icon: '' },
      focus: 'Edit1',
    },
    {
      name: 'Ymax not symmetric, closed with Enter',
      texts: [undefined, undefined, undefined, undefined, '-10', '9'],
      key: 'Enter',
      box: { caption: 'pramik', text: 'Chybně zadaný údaj Ymax', icon: '' },
      focus: 'Edit7',
    },
    {
      name: 'b beyond the extended range, the fault box closed with Enter',
      texts: [undefined, '1E5000'],
      key: 'Enter',
      box: { caption: 'pramik', text: 'Floating point overflow.', icon: 'stop' },
      focus: 'Button1',
    },
    {
      name: 'a crossing far outside the picture, the fault box closed with Esc',
      texts: ['1E-30', '1'],
      key: 'Escape',
      box: { caption: 'pramik', text: 'Invalid floating point operation.', icon: 'stop' },
      focus: 'Button1',
    },
  ];

  for (const boxCase of kBoxCases) {
    test(`the box for ${boxCase.name}`, () =>
      withPage(async (page) => {
        await setFields(page, boxCase.texts);
        const texts = await fieldTexts(page);
        await draw(page);
        const box = await shownBox(page);
        assert.deepEqual(box, {
          ...boxCase.box,
          buttons: [{ text: 'OK', accessLetter: '' }],
          focused: 'OK',
        });
        await page.keyboard.press(boxCase.key);
        await boxClosed(page);
        assert.equal(await focusedId(page), boxCase.focus);
        assert.deepEqual(await fieldTexts(page), texts, 'nothing is lost from the fields');
        // The field at fault has its text selected: what is typed replaces the wrong entry.
        if (kFieldIds.includes(boxCase.focus)) {
          await page.keyboard.type('-7');
          assert.equal(await page.inputValue(`#${boxCase.focus}`), '-7');
        }

        // The page goes on working: the initial texts draw without a box.
        await setFields(page, kInitialTexts);
        await draw(page);
        assert.equal(await page.evaluate(() => document.getElementById('MessageBox').open), false);
        assert.deepEqual(pixelAt(await canvasPicture(page), 100, 221), kBlack);
      }));
  }

  // Every field asks a phone for its full keyboard, the only one with the digits, the point, the
  // minus sign and E on both Android and iOS, without capitals, suggestions or corrections, and
  // labels Enter "next"; the fields stay text fields, which take any text.
  test('the fields ask a phone for the keyboard that has every character of a number', () =>
    withPage(async (page) => {
      const attributes = await page.evaluate((ids) =>
        ids.map((id) => {
          const field = document.getElementById(id);
          return ['type', 'inputmode', 'enterkeyhint', 'autocapitalize', 'autocorrect', 'autocomplete', 'spellcheck']
            .map((name) => field.getAttribute(name));
        }), kFieldIds);
      for (const [i, field] of attributes.entries()) {
        assert.deepEqual(field, ['text', 'text', 'next', 'off', 'off', 'off', 'false'], kFieldIds[i]);
      }
    }));

  // The desktop layout keeps the window's keys: Enter in a field does nothing, as no button is
  // the default one.
  test('Enter in a field of the desktop layout does nothing', () =>
    withPage(async (page) => {
      await page.focus('#Edit1');
      await page.keyboard.press('Enter');
      assert.equal(await focusedId(page), 'Edit1');
      assert.equal(await page.evaluate(() => performance.getEntriesByName('pramik:drawn').length), 0);
    }));

  test('a fault in the middle of a drawing keeps what was painted and the pen it left', () =>
    withPage(async (page) => {
      // a = 1E20 faults at the line's first point: the labels and axes are painted, the line
      // is not, and the pen stays three pixels wide for the next drawing's axes.
      await setFields(page, ['1E20']);
      await draw(page);
      assert.equal((await shownBox(page)).text, 'Invalid floating point operation.');
      await page.keyboard.press('Enter');
      await boxClosed(page);
      const faulted = await canvasPicture(page);
      assert.deepEqual(pixelAt(faulted, 100, 221), kBlack, 'the x axis');
      assert.deepEqual(pixelAt(faulted, 100, 220), kWhite, 'a one-pixel axis');
      assert.deepEqual(pixelAt(faulted, 200, 376), kWhite, 'no line');
      assert.deepEqual(await fieldTexts(page), ['1E20', '3', '-5', '5', '-10', '10']);

      await setFields(page, ['-2']);
      await draw(page);
      const next = await canvasPicture(page);
      assert.deepEqual(pixelAt(next, 100, 220), kBlack, 'the axes are three pixels wide now');
      assert.equal(await page.evaluate(() => document.getElementById('MessageBox').open), false);

      // a = 1E-30 faults before the crossing labels, with the font red: the next drawing's
      // limit labels are red.
      await page.click('#Button4');
      await setFields(page, ['1E-30', '1', '-5', '5', '-10', '10']);
      await draw(page);
      assert.equal((await shownBox(page)).text, 'Invalid floating point operation.');
      await page.keyboard.press('Escape');
      await boxClosed(page);
      await setFields(page, kInitialTexts);
      await draw(page);
      const red = await canvasPicture(page);
      const labelInk = [];
      for (let y = 226; y < 240; ++y) {
        for (let x = 5; x < 20; ++x) labelInk.push(pixelAt(red, x, y).join(','));
      }
      assert.ok(labelInk.includes('255,0,0'), 'the label "-5" is red');
      assert.ok(!labelInk.includes('0,0,0'), 'and has no black ink');
    }));

  test('a fault part-way along the line keeps the part painted before it', () =>
    withPage(async (page) => {
      // a 1E17, b 4E17: the line crosses the picture between columns 64 and 65 (x = -4), then
      // leaves the 64-bit rows after column 335. What was painted up to there stays; neither
      // the crossing values nor the ticks come, and the pen stays three pixels wide.
      await setFields(page, ['1E17', '4E17']);
      await draw(page);
      assert.equal((await shownBox(page)).text, 'Invalid floating point operation.');
      await page.keyboard.press('Enter');
      await boxClosed(page);
      const faulted = await canvasPicture(page);
      for (const row of [40, 120, 300, 400]) {
        const across = [];
        for (let x = 60; x < 70; ++x) across.push(pixelAt(faulted, x, row).join(','));
        assert.ok(across.includes('0,0,0'), `the line's steep stretch on row ${row}`);
      }
      assert.deepEqual(pixelAt(faulted, 260, 218), kWhite, 'no tick at x = -1');
      assert.deepEqual(pixelAt(faulted, 200, 221), kBlack, 'the x axis');

      await setFields(page, ['-2', '3']);
      await draw(page);
      const next = await canvasPicture(page);
      assert.deepEqual(pixelAt(next, 100, 220), kBlack, 'the axes are three pixels wide now');
    }));

  // Texts that are not numbers, in every class of character: the table every front end runs,
  // tests/support/awkward_texts.json, in page_core_test.mjs.

  test('10,000 digits are a number too large: the fault box, and the field keeps them', () =>
    withPage(async (page) => {
      const digits = '1'.repeat(10000);
      await setFields(page, [digits]);
      await draw(page);
      assert.equal((await shownBox(page)).text, 'Floating point overflow.');
      await page.keyboard.press('Enter');
      await boxClosed(page);
      assert.equal(await page.inputValue('#Edit1'), digits);
    }));

  test('the About window opens modally at its place and keeps its text', () =>
    withPage(async (page) => {
      await page.click('#Oprogramu1');
      const about = await page.evaluate(() => {
        const frame = document.getElementById('Form2').getBoundingClientRect();
        return {
          open: document.getElementById('Form2').open,
          frame: [frame.left, frame.top, frame.width, frame.height],
          caption: document.getElementById('Form2Caption').textContent,
          lines: document.getElementById('Memo1').value.split('\n'),
          focused: document.activeElement.id,
        };
      });
      assert.equal(about.open, true);
      assert.deepEqual(about.frame, aboutWindow.outer);
      assert.equal(about.caption, aboutWindow.caption);
      assert.deepEqual(about.lines, description.aboutLines);
      assert.equal(about.focused, 'Memo1');

      // The main window takes no clicks while the About window is open.
      const box = await page.evaluate(() => {
        const r = document.getElementById('Button4').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.mouse.click(box.x, box.y);
      assert.deepEqual(await fieldTexts(page), kInitialTexts);

      await page.keyboard.press('Control+End');
      await page.keyboard.type('Poznámka žáka');
      await page.click('#Form2Button1');
      assert.equal(await page.evaluate(() => document.getElementById('Form2').open), false);

      await page.click('#Oprogramu1');
      const text = await page.inputValue('#Memo1');
      assert.ok(text.endsWith('Poznámka žáka'), 'the typed text is kept');
      await page.click('#Form2Close');
      assert.equal(await page.evaluate(() => document.getElementById('Form2').open), false);

      // From the keyboard: F10 to the menu, Enter opens the window with the focus where it
      // was left ("Konec", clicked last); Tab goes round its two controls.
      await page.focus('#Edit2');
      await page.keyboard.press('F10');
      assert.equal(await focusedId(page), 'Oprogramu1');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.getElementById('Form2').open), true);
      assert.equal(await focusedId(page), 'Form2Button1');
      await page.keyboard.press('Tab');
      assert.equal(await focusedId(page), 'Memo1');
      await page.keyboard.press('Tab');
      assert.equal(await focusedId(page), 'Form2Button1');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.getElementById('Form2').open), false);
      assert.equal(await focusedId(page), 'Edit2', 'the focus goes back where it was');
    }));

  test('Konec asks; Esc and No change nothing', () =>
    withPage(async (page) => {
      await draw(page);
      for (const answer of ['Escape', 'n', 'Alt+n']) {
        await page.click('#Button3');
        const confirmation = description.boxes.confirmation;
        assert.deepEqual(await shownBox(page), {
          caption: confirmation.title,
          text: description.closeQuestion,
          icon: 'question',
          buttons: confirmation.buttons.map((button) => ({
            text: button.label,
            accessLetter: button.accessLetter,
          })),
          focused: confirmation.buttons[0].label,
        });
        await page.keyboard.press(answer);
        await boxClosed(page);
        assert.equal(await page.isVisible('#Form1'), true, answer);
        assert.deepEqual(await fieldTexts(page), kInitialTexts, answer);
      }
      await assertPictureIs(page, []);
    }));

  test('Konec with Enter ends the program; it can be started again', () =>
    withPage(async (page) => {
      await page.fill('#Edit1', '1');
      await page.click('#Button3');
      await shownBox(page);
      await page.keyboard.press('Enter');
      await boxClosed(page);
      assert.equal(await page.isVisible('#Form1'), false);
      assert.equal(await page.isVisible('#Ended'), true);

      // Once ended, leaving asks nothing.
      let asked = false;
      page.on('dialog', (dialog) => {
        asked = true;
        dialog.accept();
      });
      await page.click('#StartAgain');
      await coreReady(page);
      assert.equal(asked, false);
      assert.equal(await page.isVisible('#Form1'), true);
      assert.deepEqual(await fieldTexts(page), kInitialTexts);
    }));

  test('the caption\'s close button asks too, and Yes is pressed by its letter', () =>
    withPage(async (page) => {
      await page.click('#Form1Close');
      assert.equal((await shownBox(page)).caption, description.boxes.confirmation.title);
      await page.keyboard.press('y');
      await boxClosed(page);
      assert.equal(await page.isVisible('#Ended'), true);
    }));

  test('leaving the page while the program runs asks first', () =>
    withPage(async (page) => {
      await page.click('#Edit2');
      const question = new Promise((resolve) => {
        page.once('dialog', async (dialog) => {
          resolve(dialog.type());
          await dialog.dismiss();
        });
      });
      await page.close({ runBeforeUnload: true });
      assert.equal(await question, 'beforeunload');
      assert.equal(page.isClosed(), false);
    }));

  test('the manifest names the program and its icon', () =>
    withPage(async (page) => {
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]').href;
        const content = await (await fetch(link)).json();
        const icon = await fetch(new URL(content.icons[0].src, link));
        return { name: content.name, start: content.start_url, iconType: icon.headers.get('Content-Type'), iconOk: icon.ok };
      });
      assert.deepEqual(manifest, {
        name: 'Pramik',
        start: 'pramik.html',
        iconType: 'image/svg+xml',
        iconOk: true,
      });
    }));
});

describe('the page before its code has arrived', () => {
  // The window is drawn from the page alone: none of its scripts, the core or the served faces
  // has to arrive first. Held back, they arrive afterwards and the program starts as usual.
  test('shows the window laid out with its texts, then starts when the code arrives', async () => {
    const server = await serveSite();
    const browser = await launchBrowser();
    const held = [];
    try {
      const page = await browser.context.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(String(error)));
      await page.route(/\.(js|wasm|woff2)$/, (route) => held.push(route));
      await page.goto(server.base + 'pramik.html', { waitUntil: 'commit' });
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
      const shown = await page.evaluate((window) => {
        const client = document.querySelector(`#${window.name} .client`).getBoundingClientRect();
        const frame = document.getElementById(window.name).getBoundingClientRect();
        return {
          ready: performance.getEntriesByName('pramik:ready').length > 0,
          frame: [frame.left, frame.top, frame.width, frame.height],
          controls: window.controls.map((control) => {
            const element = document.getElementById(control.id);
            const r = element.getBoundingClientRect();
            const text = element.firstElementChild?.getBoundingClientRect();
            return {
              place: [r.left - client.left, r.top - client.top, r.width, r.height],
              text: element instanceof HTMLInputElement ? element.value : element.textContent,
              textWidth: text ? text.width : null,
            };
          }),
        };
      }, mainWindow);
      assert.ok(held.length > 0, 'the scripts were held back');
      assert.equal(shown.ready, false);
      assert.deepEqual(shown.frame, mainWindow.outer);
      for (const [i, control] of mainWindow.controls.entries()) {
        assert.deepEqual(shown.controls[i].place, control.place, control.name);
        assert.equal(shown.controls[i].text, control.text, control.name);
        if (control.kind === 'caption') assert.ok(shown.controls[i].textWidth > 0, control.name);
      }

      const release = held.splice(0);
      await page.route(/\.(js|wasm|woff2)$/, (route) => route.continue());
      for (const route of release) await route.continue();
      await coreReady(page);
      await draw(page);
      await assertPictureIs(page, []);
      assert.deepEqual(problems, []);
    } finally {
      for (const route of held) await route.abort().catch(() => {});
      await browser.close();
      await server.close();
    }
  });
});

describe('the page under a strict security policy', () => {
  // A site that allows no script inside the page and no eval, only its own files and the
  // compilation of WebAssembly: the core is then fetched and compiled by the page's modules.
  test('starts and draws', async () => {
    const server = await serveSite();
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(String(error)));
      await page.route('**/pramik.html', async (route) => {
        const response = await route.fetch();
        const policy =
          '<meta http-equiv="Content-Security-Policy" ' +
          'content="script-src \'self\' \'wasm-unsafe-eval\'">';
        const body = (await response.text()).replace('<meta charset="utf-8">', (tag) => tag + policy);
        await route.fulfill({ response, body });
      });
      await page.goto(server.base + 'pramik.html');
      await coreReady(page);
      assert.equal(await page.evaluate(() => window.pramikCoreModule), undefined);
      await draw(page);
      await assertPictureIs(page, []);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('the page without its core', () => {
  // The core's file failing to load, or arriving damaged so that it cannot be compiled: the page
  // says so where the window would be, and leaves no buttons that do nothing.
  const kFailures = {
    'cannot be loaded': (route) => route.abort(),
    'arrives damaged': (route) =>
      route.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('\0asm damaged') }),
  };
  const blocked = '**/pramik-core.wasm';
  for (const [failure, handle] of Object.entries(kFailures)) {
    test(`says so when pramik-core.wasm ${failure}`, async () => {
      const server = await serveSite();
      const browser = await launchBrowser();
      try {
        const page = await browser.context.newPage();
        await browser.context.route('**/service-worker.js', (route) => route.abort());
        await page.route(blocked, handle);
        await page.goto(server.base + 'pramik.html');
        await page.waitForSelector('#Unavailable', { state: 'visible' });
        assert.equal(await page.isVisible(`#${mainWindow.name}`), false);
        // The notice names the core, which is what failed.
        const notice = await page.innerText('#Unavailable');
        assert.match(notice, /výpočetní jádro \(WebAssembly\)/);
        assert.doesNotMatch(notice, /písmo/);
        assert.equal(await focusedId(page), 'LoadAgain');
        assert.equal(await page.getAttribute('html', 'lang'), 'cs');
        // Leaving the page asks nothing: there is nothing to lose.
        let asked = false;
        page.on('dialog', (dialog) => {
          asked = true;
          dialog.accept();
        });
        await page.unroute(blocked);
        await page.click('#LoadAgain');
        await coreReady(page);
        assert.equal(asked, false);
        assert.equal(await page.isVisible(`#${mainWindow.name}`), true);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }
});

describe('the page offline', () => {
  // At ratio 2 the worker keeps the two glyph tables the page fetched before it took over.
  for (const { ratio, tables } of [
    { ratio: 1, tables: [] },
    { ratio: 2, tables: ['pramik-glyphs-22.bin', 'pramik-glyphs-26.bin'] },
  ]) {
    test(`once loaded at ratio ${ratio}, it starts and draws without the server`, async () => {
      const server = await serveSite();
      const browser = await launchBrowser({ deviceScaleFactor: ratio });
      try {
        const page = await openPage(browser.context, server.base);
        // (Asked by evaluating, which waits for the answer's promise: waitForFunction would take
        // the promise itself for a yes.)
        await waitFor(
          page,
          async (names) => {
            await navigator.serviceWorker.ready;
            if (navigator.serviceWorker.controller === null) return false;
            const kept = await Promise.all(names.map((name) => caches.match(name)));
            return kept.every((response) => response !== undefined);
          },
          tables,
          { timeout: 30000, what: 'the worker to keep the page' },
        );
        await server.close();
        await page.reload();
        await coreReady(page);
        await draw(page);
        await assertPictureIs(page, ratio === 1 ? [] : [`--scale=${ratio}`]);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }

  // A visit at ratio 1, then the server gone: the page moves to a screen of ratio 2 and is loaded
  // again at 1.5, and draws exactly at each, with the glyph tables the worker kept while the
  // page was idle; and it opens under each of its addresses.
  test('once loaded at ratio 1, it draws exactly offline at every ratio and every address', async () => {
    const server = await serveSite();
    const browser = await launchBrowser();
    try {
      const page = await openPage(browser.context, server.base);
      const tables = ['pramik-glyphs-22.bin', 'pramik-glyphs-26.bin', 'pramik-glyphs-17.bin', 'pramik-glyphs-20.bin'];
      await waitFor(
        page,
        async (names) => {
          if (navigator.serviceWorker.controller === null) return false;
          const kept = await Promise.all(names.map((name) => caches.match(name)));
          return kept.every((response) => response !== undefined);
        },
        tables,
        { timeout: 30000, what: 'the worker to keep the glyph tables of other ratios' },
      );
      await server.close();
      await draw(page);
      const session = await browser.context.newCDPSession(page);
      await session.send('Emulation.setDeviceMetricsOverride', {
        width: 1024, height: 768, deviceScaleFactor: 2, mobile: false,
      });
      // An emulated change of ratio is not reported to the page: the next Kreslení catches up.
      await drawAfterZoom(page);
      await assertPictureIs(page, ['--scale=2']);

      await session.send('Emulation.setDeviceMetricsOverride', {
        width: 1024, height: 768, deviceScaleFactor: 1.5, mobile: false,
      });
      await page.reload();
      await coreReady(page);
      await draw(page);
      await assertPictureIs(page, ['--scale=1.5']);

      for (const address of ['pramik.html', 'index.html', '']) {
        const other = await browser.context.newPage();
        await other.goto(server.base + address);
        await coreReady(other);
        assert.equal(await other.isVisible(`#${mainWindow.name}`), true, `${address || 'the root'} opens`);
        await other.close();
      }
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('the page on a phone', () => {
  // In the narrow layouts a phone's Enter ("next") takes the keyboard to the next field in the tab
  // order that takes typing, round from Ymax to a; locked limits are passed over and look locked.
  test('Enter moves to the next field, past the locked limits', async () => {
    const server = await serveSite();
    const engine = await launchEngine('chromium', {
      viewport: { width: 360, height: 640 },
      deviceScaleFactor: 2,
      mobile: true,
    });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
      const focused = () => page.evaluate(() => document.activeElement?.id);
      await page.tap('#Edit1');
      const walked = [];
      for (let i = 0; i < 6; ++i) {
        await page.press('Enter');
        walked.push(await focused());
      }
      assert.deepEqual(walked, ['Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit1']);
      await page.tap('#Button2');
      assert.equal(await focused(), 'Edit1');
      assert.equal(
        await page.evaluate(() => getComputedStyle(document.getElementById('Edit5')).backgroundColor),
        'rgb(240, 240, 240)',
      );
      await page.press('Enter');
      assert.equal(await focused(), 'Edit2');
      await page.press('Enter');
      assert.equal(await focused(), 'Edit1');
      await page.close();
    } finally {
      await engine.close();
      await server.close();
    }
  });

  // After Kreslení the view may change without the user: the on-screen keyboard going, the
  // browser's bars coming back. The picture is brought into view again, until the user acts.
  test('the picture is brought into view again when the view changes after Kreslení', async () => {
    const server = await serveSite();
    const engine = await launchEngine('chromium', {
      viewport: { width: 360, height: 640 },
      deviceScaleFactor: 2,
      mobile: true,
    });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
      const bottomInView = () => {
        const r = document.getElementById('obrazek').getBoundingClientRect();
        return r.top >= -0.5 && r.bottom <= visualViewport.height + 0.5;
      };
      await page.tap('#Button1');
      await waitFor(page, bottomInView, undefined, { what: 'the picture in view' });
      const session = await page.native.context().newCDPSession(page.native);
      const viewHeight = async (height) => {
        await session.send('Emulation.setDeviceMetricsOverride', { width: 360, height, deviceScaleFactor: 2, mobile: true });
        await waitFor(page, (wanted) => innerHeight === wanted, height, { what: `a view ${height} px high` });
      };
      await viewHeight(400);
      await waitFor(page, bottomInView, undefined, { what: 'the picture in view again' });
      // Once the user has acted, the page is theirs: a change of view scrolls nothing.
      await page.tap('#Edit1');
      const scrolled = await page.evaluate(() => scrollY);
      await viewHeight(300);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.equal(await page.evaluate(() => scrollY), scrolled);
      await page.close();
    } finally {
      await engine.close();
      await server.close();
    }
  });
});

describe('the page under a pinch', () => {
  // A phone's pinch magnifies the visual viewport; the picture is drawn again at the zoomed device
  // pixels rather than its bitmap magnified, crisp labels and all.
  test('a pinch to 2.5 draws the picture again at 2.5 times its device pixels', async () => {
    const server = await serveSite();
    const engine = await launchEngine('chromium', {
      viewport: { width: 360, height: 640 },
      deviceScaleFactor: 2,
      mobile: true,
    });
    try {
      const page = await engine.open(`${server.base}pramik.html`);
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
      await page.tap('#Button1');
      await waitFor(page, () => performance.getEntriesByName('pramik:drawn').length > 0, undefined, { what: 'the drawing' });
      const shownWidth = await page.evaluate(() => document.getElementById('obrazek').getBoundingClientRect().width);
      const before = await page.evaluate(() => document.getElementById('obrazek').width);
      assert.equal(before, Math.round(shownWidth * 2));
      const session = await page.native.context().newCDPSession(page.native);
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2.5 });
      const expected = Math.round(shownWidth * 2 * 2.5);
      await waitFor(page, (width) => document.getElementById('obrazek').width === width, expected, {
        what: `the picture drawn again ${expected} pixels wide`,
      });
      const ratio = (shownWidth * 2 * 2.5) / 649;
      await assertPictureIs(page, [`--scale=${ratio}`]);
      await page.close();
    } finally {
      await engine.close();
      await server.close();
    }
  });
});

// At devicePixelRatio r the canvas holds the picture at r times the detail: pramik-plot's PNG
// at --scale=r, pixel for pixel, while the window keeps its laid-out size.
for (const ratio of [2, 3]) {
  describe(`the page at devicePixelRatio ${ratio}`, () => {
    test('the canvas is pramik-plot --scale\'s picture, the window its laid-out size', async () => {
      const server = await serveSite();
      const browser = await launchBrowser({ deviceScaleFactor: ratio });
      try {
        const page = await openPage(browser.context, server.base);
        await draw(page);
        const picture = await canvasPicture(page);
        assert.deepEqual([picture.width, picture.height], [649 * ratio, 441 * ratio]);
        const shown = await page.evaluate(() => {
          const r = document.getElementById('obrazek').getBoundingClientRect();
          return [r.width, r.height];
        });
        assert.deepEqual(shown, [649, 441]);
        await assertPictureIs(page, [`--scale=${ratio}`]);

        // Nové zadání and a second line on the same axes, as pramik-plot draws two lines.
        await page.click('#Button2');
        await setFields(page, ['1', '0']);
        await draw(page);
        await assertPictureIs(page, [`--scale=${ratio}`, '--line=-2,3', '--line=1,0']);
        assert.deepEqual(page.problems, []);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  });
}

describe('the glyph tables the core does not carry', () => {
  // The core carries the glyphs of ratio 1; a screen of another ratio has the two tables of its
  // own text scale fetched (11 and 13 px times the ratio), and no others.
  const kFetchedTables = [
    { ratio: 1, files: [] },
    // 12 px takes the built-in 11 px table, the nearer of the two equally near; 14 px is served.
    { ratio: 1.1, files: ['/pramik-glyphs-14.bin'] },
    { ratio: 2, files: ['/pramik-glyphs-22.bin', '/pramik-glyphs-26.bin'] },
    { ratio: 3, files: ['/pramik-glyphs-33.bin', '/pramik-glyphs-39.bin'] },
  ];
  for (const { ratio, files } of kFetchedTables) {
    test(`a screen of ratio ${ratio} fetches ${files.length ? files.join(' and ') : 'none'}`, async () => {
      const server = await serveSite();
      const browser = await launchBrowser({ deviceScaleFactor: ratio });
      try {
        const page = await browser.context.newPage();
        const fetched = [];
        page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
        await browser.context.route('**/service-worker.js', (route) => route.abort());
        await page.goto(server.base + 'pramik.html');
        await coreReady(page);
        await draw(page);
        if (ratio === 1) await assertPictureIs(page, []);
        assert.ok(fetched.includes('/pramik-core.wasm'), fetched.join(' '));
        const tables = fetched.filter((name) => name.startsWith('/pramik-glyphs')).sort();
        assert.deepEqual(tables, files);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }

  test('on another ratio, the page says so when they cannot be fetched', async () => {
    const server = await serveSite();
    const browser = await launchBrowser({ deviceScaleFactor: 2 });
    const blocked = '**/pramik-glyphs-*.bin';
    try {
      const page = await browser.context.newPage();
      await browser.context.route('**/service-worker.js', (route) => route.abort());
      await page.route(blocked, (route) =>
        route.fulfill({ status: 200, contentType: 'application/octet-stream', body: 'PRAMIKGLYPHS1' }),
      );
      await page.goto(server.base + 'pramik.html');
      await page.waitForSelector('#Unavailable', { state: 'visible' });
      assert.equal(await page.isVisible(`#${mainWindow.name}`), false);
      // The notice names the glyph table that failed, not the core, which loaded.
      const notice = await page.innerText('#Unavailable');
      assert.match(notice, /písmo popisků obrázku pro tuto obrazovku \(pramik-glyphs-(22|26)\.bin\)/);
      assert.doesNotMatch(notice, /WebAssembly/);
      await page.unroute(blocked);
      await page.click('#LoadAgain');
      await coreReady(page);
      await draw(page);
      await assertPictureIs(page, ['--scale=2']);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('the page after a zoom', () => {
  // The same commands at ratio 1, zoomed to 2, and at ratio 2 from the start give one picture.
  // An emulated zoom is not reported to the page: the next Kreslení catches up with it.
  test('the next Kreslení draws again at the new ratio, with everything drawn before', async () => {
    const server = await serveSite();
    const commands = async (page) => {
      await page.fill('#Edit1', '1E20');  // a fault that leaves the pen three pixels wide
      await draw(page);
      await page.waitForSelector('#MessageBox[open]');
      await page.keyboard.press('Enter');
      await boxClosed(page);
      await page.fill('#Edit1', '-2');
      await draw(page);
      await page.click('#Button2');
      await page.fill('#Edit1', '0.5');
      await page.fill('#Edit2', '1');
      await draw(page);
    };
    const zoomed = await launchBrowser();
    const sharp = await launchBrowser({ deviceScaleFactor: 2 });
    try {
      const page = await openPage(zoomed.context, server.base);
      await commands(page);
      const session = await zoomed.context.newCDPSession(page);
      await session.send('Emulation.setDeviceMetricsOverride', {
        width: 1024, height: 768, deviceScaleFactor: 2, mobile: false,
      });
      await page.fill('#Edit2', '-1');
      await drawAfterZoom(page);
      const expected = await openPage(sharp.context, server.base);
      await commands(expected);
      await expected.fill('#Edit2', '-1');
      await draw(expected);
      const differences = pictureDifferences(await canvasPicture(page), await canvasPicture(expected));
      assert.deepEqual(differences, []);
    } finally {
      await zoomed.close();
      await sharp.close();
      await server.close();
    }
  });

  // The glyphs for the new ratio are fetched at the zoom; while they cannot be, the picture keeps
  // its ratio rather than being drawn with glyphs of another size.
  test('without the glyphs for the new ratio, the picture keeps its ratio until they arrive', async () => {
    const server = await serveSite();
    const browser = await launchBrowser();
    const blocked = '**/pramik-glyphs-*.bin';
    try {
      // Only the page fetches here: no worker keeps a copy.
      await browser.context.route('**/service-worker.js', (route) => route.abort());
      const page = await openPage(browser.context, server.base);
      await page.route(blocked, (route) => route.abort());
      const session = await browser.context.newCDPSession(page);
      await session.send('Emulation.setDeviceMetricsOverride', {
        width: 1024, height: 768, deviceScaleFactor: 2, mobile: false,
      });
      await drawAfterZoom(page);
      await assertPictureIs(page, []);
      await page.unroute(blocked);
      await drawAfterZoom(page);
      await assertPictureIs(page, ['--scale=2']);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
