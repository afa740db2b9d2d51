// What the page must do in every engine, written once against the driver of engines.mjs and run
// in the engine that PRAMIK_ENGINE names (chromium, firefox or webkit): it loads, draws
// pramik-plot's pixels, its boxes keep the keyboard, the About window works, and Konec ends it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { launchEngine, waitFor } from './engines.mjs';
import {
  canvasPicture,
  csvRecords,
  decodePng,
  pictureDifferences,
  pixelAt,
  plotFile,
  plotPicture,
  serveSite,
} from './support.mjs';

const engineName = process.env.PRAMIK_ENGINE || 'chromium';

// Shared with the window's and pramik-plot's tests; a text is a string or [piece, times] pairs.
const awkwardTexts = JSON.parse(
  readFileSync(new URL('../support/awkward_texts.json', import.meta.url), 'utf8'),
).cases.map((entry) => {
  const joined = (text) => (typeof text === 'string' ? text : text.map(([piece, times]) => piece.repeat(times)).join(''));
  return { ...entry, a: joined(entry.a), b: joined(entry.b) };
});

const kFieldIds = ['Edit1', 'Edit2', 'Edit4', 'Edit5', 'Edit6', 'Edit7'];
const kInitialTexts = ['-2', '3', '-5', '5', '-10', '10'];
const kBlack = [0, 0, 0];
// Generous: Firefox and WebKit take seconds to start under load.
const kTestTimeout = 120000;

const fieldTexts = (page) =>
  page.evaluate((ids) => ids.map((id) => document.getElementById(id).value), kFieldIds);

// Sets the fields as a paste would; `undefined` leaves a field as it is.
const setFields = (page, texts) =>
  page.evaluate(
    ({ ids, texts }) => {
      ids.forEach((id, i) => {
        if (texts[i] === null) return;
        const field = document.getElementById(id);
        field.value = texts[i];
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
    },
    { ids: kFieldIds, texts: kFieldIds.map((_, i) => (texts[i] === undefined ? null : texts[i])) },
  );

const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

const isOpen = (page, id) => page.evaluate((id) => document.getElementById(id).open, id);

const isShown = (page, id) =>
  page.evaluate((id) => getComputedStyle(document.getElementById(id)).display !== 'none', id);

// The open message box as the user sees it, with the caption of its focused button.
async function shownBox(page) {
  await waitFor(page, () => document.getElementById('MessageBox').open, undefined, { what: 'a box' });
  return page.evaluate(() => ({
    caption: document.getElementById('MessageBoxCaption').textContent,
    text: document.getElementById('MessageBoxText').textContent,
    icon: document.getElementById('MessageBoxIcon').dataset.icon,
    buttons: [...document.getElementById('MessageBoxButtons').children].map((b) => b.textContent),
    focused: document.activeElement.textContent,
  }));
}

const focusedButton = (page) => page.evaluate(() => document.activeElement.textContent);

async function boxClosed(page) {
  await waitFor(page, () => !document.getElementById('MessageBox').open, undefined, {
    what: 'the box to close',
  });
}

const draw = (page) => page.click('#Button1');

async function assertPictureIs(page, plotArguments) {
  const differences = pictureDifferences(await canvasPicture(page), plotPicture(plotArguments));
  assert.deepEqual(differences, [], `the canvas differs from pramik-plot ${plotArguments.join(' ')}`);
}

// The middle of an element, in viewport coordinates.
const middleOf = (page, id) =>
  page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);

describe(`the page in ${engineName}`, () => {
  let server;
  let engine;

  before(async () => {
    server = await serveSite({ aliases: { 'PRAMIK.HTML': 'pramik.html', '': 'pramik.html' } });
    engine = await launchEngine(engineName);
  });

  after(async () => {
    await engine?.close();
    await server?.close();
  });

  async function withPage(body, file = 'pramik.html') {
    const page = await engine.open(server.base + file);
    try {
      await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0 && !window.pramikLeft, undefined, {
        what: 'the core',
      });
      await body(page);
    } finally {
      await page.close();
    }
  }

  const check = (name, body, file) => test(name, { timeout: kTestTimeout }, () => withPage(body, file));

  check('starts with the window laid out, the initial texts, an empty picture and the focus in a', async (page) => {
    const layout = await page.evaluate(() => {
      const client = document.querySelector('#Form1 .client').getBoundingClientRect();
      const place = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left - client.left, r.top - client.top, r.width, r.height];
      };
      const frame = document.getElementById('Form1').getBoundingClientRect();
      return {
        frame: [frame.left, frame.top, frame.width, frame.height],
        places: Object.fromEntries(['Edit1', 'Edit7', 'Button1', 'Button3', 'obrazek'].map((id) => [id, place(id)])),
        caption: document.getElementById('Form1Caption').textContent,
        buttons: ['Button1', 'Button2', 'Button4', 'Button3'].map((id) => document.getElementById(id).textContent),
      };
    });
    assert.deepEqual(layout.frame, [2, 3, 798, 571]);
    assert.deepEqual(layout.places, {
      Edit1: [80, 72, 41, 24],
      Edit7: [80, 272, 41, 24],
      Button1: [8, 336, 73, 33],
      Button3: [8, 480, 65, 33],
      obrazek: [136, 72, 649, 441],
    });
    assert.equal(layout.caption, 'Pramik');
    assert.deepEqual(layout.buttons, ['Kreslení', 'Nové zadání', 'Mazání', 'Konec']);
    assert.deepEqual(await fieldTexts(page), kInitialTexts);
    assert.equal(await focusedId(page), 'Edit1');
    const empty = await canvasPicture(page);
    assert.deepEqual([empty.width, empty.height], [649, 441]);
    assert.ok(empty.alpha.every((alpha) => alpha === 0), 'nothing is painted before a drawing');
  });

  check('Tab walks the window\'s tab order and comes round; F10 and Enter open the About window', async (page) => {
    const visited = [];
    for (let i = 0; i < 10; ++i) {
      await page.press('Tab');
      visited.push(await focusedId(page));
    }
    assert.deepEqual(visited, ['Edit2', 'Button1', 'Button2', 'Button3', 'Edit4', 'Edit5',
      'Edit6', 'Button4', 'Edit7', 'Edit1']);
    await page.press('Shift+Tab');
    assert.equal(await focusedId(page), 'Edit7');
    await page.press('F10');
    assert.equal(await focusedId(page), 'Oprogramu1');
    await page.press('Enter');
    assert.equal(await isOpen(page, 'Form2'), true);
    assert.equal(await focusedId(page), 'Memo1');
  });

  check('once something is drawn the picture takes the focus last, after Ymax; Mazání takes it out', async (page) => {
    const tabFrom = async (id, keys) => {
      await page.evaluate((id) => document.getElementById(id).focus(), id);
      await page.press(keys);
      return focusedId(page);
    };
    assert.equal(await tabFrom('Edit7', 'Tab'), 'Edit1', 'nothing drawn, nothing to hear');
    await draw(page);
    assert.equal(await tabFrom('Edit7', 'Tab'), 'obrazek');
    assert.deepEqual(await page.evaluate(() => {
      const picture = document.activeElement;
      return [picture.getAttribute('role'), picture.getAttribute('aria-label')];
    }), ['img', 'Graf']);
    assert.equal(await tabFrom('obrazek', 'Tab'), 'Edit1');
    assert.equal(await tabFrom('Edit1', 'Shift+Tab'), 'obrazek');
    assert.equal(await tabFrom('obrazek', 'Shift+Tab'), 'Edit7');

    await page.click('#Button4');
    assert.equal(await tabFrom('Edit7', 'Tab'), 'Edit1', 'erased, the picture leaves the tab order');
    assert.equal(await tabFrom('Edit1', 'Shift+Tab'), 'Edit7');
  });

  check('Kreslení paints pramik-plot\'s pixels: the initial request, a second line, other limits', async (page) => {
    await draw(page);
    await assertPictureIs(page, []);
    assert.equal(await focusedId(page), 'Button1');

    await page.click('#Button2');
    assert.deepEqual(await fieldTexts(page), ['', '', '-5', '5', '-10', '10']);
    await setFields(page, ['1', '0']);
    await draw(page);
    await assertPictureIs(page, ['--line=-2,3', '--line=1,0']);

    await page.click('#Button4');
    await setFields(page, ['-0.5', '-4', '-8', '8', '-6', '6']);
    await draw(page);
    await assertPictureIs(page, ['--line=-0.5,-4', '--x=-8,8', '--y=-6,6']);
  });

  // The table of awkward texts the window's and pramik-plot's tests share: each text reaches the
  // core whole, so a NUL or any other character the program rejects gives the window's box.
  for (const { name, a, b, outcome, message } of awkwardTexts) {
    check(`an awkward text gives the window's outcome: ${name}`, async (page) => {
      await setFields(page, [a, b, '-5', '5', '-10', '10']);
      assert.deepEqual(await fieldTexts(page), [a, b, '-5', '5', '-10', '10'], 'the fields hold the texts whole');
      await draw(page);
      if (outcome === 'drawn') {
        await assertPictureIs(page, ['--line=-2,3']);
        assert.equal(await isOpen(page, 'MessageBox'), false);
        return;
      }
      const box = await shownBox(page);
      assert.deepEqual([box.text, box.icon], [message, outcome === 'fault' ? 'stop' : '']);
      // A wrong text stays as typed, and the box gives the focus to its field.
      await page.press('Enter');
      await boxClosed(page);
      assert.deepEqual(await fieldTexts(page), [a, b, '-5', '5', '-10', '10'], 'the texts are kept');
      if (outcome === 'invalid') {
        assert.equal(await focusedId(page), message.endsWith(' a') ? 'Edit1' : 'Edit2');
      }
    });
  }

  check('the boxes close with Enter and Esc and give the focus to the field at fault', async (page) => {
    await setFields(page, [undefined, 'y']);
    await draw(page);
    assert.deepEqual(await shownBox(page), {
      caption: 'pramik',
      text: 'Chybně zadaný údaj b',
      icon: '',
      buttons: ['OK'],
      focused: 'OK',
    });
    await page.press('Enter');
    await boxClosed(page);
    assert.equal(await focusedId(page), 'Edit2');

    await setFields(page, ['-0', '3']);
    await draw(page);
    assert.equal((await shownBox(page)).text, 'Chybně zadaný údaj a');
    await page.press('Escape');
    await boxClosed(page);
    assert.equal(await focusedId(page), 'Edit1');

    await setFields(page, ['-2', '1E5000']);
    await draw(page);
    const fault = await shownBox(page);
    assert.deepEqual([fault.text, fault.icon], ['Floating point overflow.', 'stop']);
    await page.press('Enter');
    await boxClosed(page);
    assert.equal(await focusedId(page), 'Button1');
    assert.deepEqual(await fieldTexts(page), ['-2', '1E5000', '-5', '5', '-10', '10']);

    await setFields(page, kInitialTexts);
    await draw(page);
    assert.equal(await isOpen(page, 'MessageBox'), false);
    assert.deepEqual(pixelAt(await canvasPicture(page), 100, 221), kBlack);
  });

  check('a box keeps the keyboard: Tab goes round its buttons, Enter presses the focused one, a click beside it does nothing', async (page) => {
    await page.click('#Button3');
    assert.deepEqual((await shownBox(page)).focused, 'Yes');
    const visited = [];
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.press(key);
      visited.push(await focusedButton(page));
    }
    assert.deepEqual(visited, ['No', 'Yes', 'No', 'Yes', 'No', 'Yes']);

    await page.press('Tab');
    const beside = await middleOf(page, 'Button4');
    await page.clickAt(beside.x, beside.y);
    await page.clickAt(5, 760);
    assert.equal(await isOpen(page, 'MessageBox'), true, 'a click beside the box leaves it open');
    assert.equal(await focusedButton(page), 'No', 'and the focus where it was');
    await page.press('Enter');
    await boxClosed(page);
    assert.equal(await isShown(page, 'Form1'), true, 'Enter on No keeps the program running');
    assert.deepEqual(await fieldTexts(page), kInitialTexts);

    // A box of one button keeps the keyboard too.
    await setFields(page, [undefined, 'y']);
    await draw(page);
    await shownBox(page);
    for (const key of ['Tab', 'Shift+Tab']) {
      await page.press(key);
      assert.equal(await focusedButton(page), 'OK', key);
    }
    await page.press('Enter');
    await boxClosed(page);
    assert.equal(await focusedId(page), 'Edit2');
  });

  // index.html names a folder's page, not the program.
  for (const file of ['', 'index.html']) {
    check(`at ${file ? file : 'the site\'s root'} the boxes' title is the program's name`, async (page) => {
      await setFields(page, [undefined, 'y']);
      await draw(page);
      assert.equal((await shownBox(page)).caption, 'pramik');
      await page.press('Enter');
      await boxClosed(page);
    }, file);
  }

  check('the boxes take the title from the page\'s file name', async (page) => {
    await setFields(page, [undefined, 'y']);
    await draw(page);
    assert.equal((await shownBox(page)).caption, 'Pramik');
    await page.press('Enter');
    await boxClosed(page);
  }, 'PRAMIK.HTML');

  check('the About window opens modally at its place; Tab goes round it, Esc leaves it open, Konec closes it', async (page) => {
    await page.click('#Edit2');
    await page.click('#Oprogramu1');
    const about = await page.evaluate(() => {
      const frame = document.getElementById('Form2').getBoundingClientRect();
      return {
        open: document.getElementById('Form2').open,
        frame: [frame.left, frame.top, frame.width, frame.height],
        caption: document.getElementById('Form2Caption').textContent,
        first: document.getElementById('Memo1').value.split('\n')[0],
        focused: document.activeElement.id,
      };
    });
    assert.deepEqual(about, {
      open: true,
      frame: [127, 165, 488, 283],
      caption: 'O programu',
      first: '     Program vykresluje grafy lineárních funkcí a určuje souřadnice průsečíků s osami. ',
      focused: 'Memo1',
    });

    const beside = await middleOf(page, 'Button4');
    await page.clickAt(beside.x, beside.y);
    assert.deepEqual(await fieldTexts(page), kInitialTexts, 'the main window takes no clicks');
    assert.equal(await isOpen(page, 'Form2'), true);

    await page.press('Tab');
    assert.equal(await focusedId(page), 'Form2Button1');
    await page.press('Tab');
    assert.equal(await focusedId(page), 'Memo1');
    await page.press('Shift+Tab');
    assert.equal(await focusedId(page), 'Form2Button1');

    // Twice: a browser may close a dialog on a second Esc whatever the page said to the first.
    await page.press('Escape');
    await page.press('Escape');
    assert.equal(await isOpen(page, 'Form2'), true, 'Esc does not close the About window');
    assert.equal(await focusedId(page), 'Form2Button1');

    await page.press('Enter');
    await waitFor(page, () => !document.getElementById('Form2').open, undefined, {
      what: 'the About window to close',
    });
    assert.equal(await focusedId(page), 'Edit2', 'the focus goes back where it was');
  });

  // The page asks before it is left while the program runs; the harness answers, so a test that
  // leaves it (here by loading it again) goes on.
  check('leaving the running page is answered and the page loads again', async (page) => {
    await setFields(page, ['7']);
    await page.click('#Edit2');
    await page.evaluate(() => {
      window.pramikLeft = true;
      setTimeout(() => location.reload(), 0);
    });
    await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0 && !window.pramikLeft, undefined, {
      what: 'the page to load again',
      timeout: 30000,
    });
    assert.deepEqual(await fieldTexts(page), kInitialTexts);
  });

  check('Konec asks; Esc and No change nothing, Yes ends the program, which starts again', async (page) => {
    for (const answer of ['Escape', 'n']) {
      await page.click('#Button3');
      assert.deepEqual(await shownBox(page), {
        caption: 'Confirm',
        text: 'Opravdu chcete skončit?',
        icon: 'question',
        buttons: ['Yes', 'No'],
        focused: 'Yes',
      });
      await page.press(answer);
      await boxClosed(page);
      assert.equal(await isShown(page, 'Form1'), true, answer);
    }
    await page.click('#Form1Close');
    assert.equal((await shownBox(page)).caption, 'Confirm');
    await page.press('Enter');
    await boxClosed(page);
    assert.equal(await isShown(page, 'Form1'), false);
    assert.equal(await isShown(page, 'Ended'), true);

    await page.click('#StartAgain');
    await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0 && !window.pramikLeft &&
      getComputedStyle(document.getElementById('Form1')).display !== 'none', undefined, {
      what: 'the page to start again',
    });
    assert.deepEqual(await fieldTexts(page), kInitialTexts);
  });

  // What the table window shows: its headings, then its rows; empty while it shows none.
  const shownTable = (page) =>
    page.evaluate(() => {
      const table = document.getElementById('Tabulka1');
      if (table.hidden) return [];
      return [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent));
    });

  // A link: the page opened with it does what the same typing does, and, without a fault, draws
  // pramik-plot --link's picture. `typing` is the pupil's: per drawing, whether "Nové zadání"
  // comes first and the texts typed (undefined where a field is left as it is); `boxes` the
  // texts of the boxes the opening shows, in order.
  const drawnMarks = (page) => page.evaluate(() => performance.getEntriesByName('pramik:drawn').length);

  async function typeAsAPupil(page, typing, boxes) {
    const shown = [];
    for (const { newInput, texts } of typing) {
      if (newInput) await page.click('#Button2');
      await setFields(page, texts);
      const before = await drawnMarks(page);
      await draw(page);
      await waitFor(page, (before) => performance.getEntriesByName('pramik:drawn').length > before, before, {
        what: 'the drawing',
      });
      if (shown.length < boxes.length && (await isOpen(page, 'MessageBox'))) {
        shown.push((await shownBox(page)).text);
        await page.press('Enter');
        await boxClosed(page);
      }
    }
    return shown;
  }

  // What a page shows: its picture, its fields and its table.
  const pageState = async (page) => ({
    picture: await canvasPicture(page),
    fields: await fieldTexts(page),
    table: await shownTableRows(page),
  });
  const shownTableRows = (page) =>
    page.evaluate(() => [...document.getElementById('Tabulka1').rows].map((row) => [...row.cells].map((cell) => cell.textContent)));

  // Each link on an address of its own: WebKit's driver opens it in the same window, where only
  // another fragment would not load the page again.
  let linksOpened = 0;
  async function openLink(fragment, boxes) {
    linksOpened += 1;
    const page = await engine.open(`${server.base}pramik.html?${linksOpened}#${fragment}`);
    await waitFor(page, () => performance.getEntriesByName('pramik:ready').length > 0, undefined, { what: 'the core' });
    const shown = [];
    for (let i = 0; i < boxes.length; ++i) {
      shown.push((await shownBox(page)).text);
      await page.press('Enter');
      await boxClosed(page);
    }
    await waitFor(page, () => performance.getEntriesByName('pramik:link-opened').length > 0, undefined, {
      what: 'the link to be opened',
    });
    assert.equal(await isOpen(page, 'MessageBox'), false, 'no further box');
    return { page, shown };
  }

  // A text percent-encoded as UTF-8 the way the page's own encoder gives it (a lone surrogate as
  // U+FFFD, as a field hands it over).
  const encoded = (text) => [...new TextEncoder().encode(text)].map((byte) => `%${byte.toString(16).padStart(2, '0')}`).join('');

  const asHandedOn = (text) => new TextDecoder().decode(new TextEncoder().encode(text));

  const kLinkCases = [
    {
      name: 'two lines on other limits',
      fragment: 'x=-8,8&y=-6,6&line=-0.5,-4&line=1,0',
      typing: [{ texts: ['-0.5', '-4', '-8', '8', '-6', '6'] }, { newInput: true, texts: ['1', '0'] }],
      boxes: [],
      plot: ['--x=-8,8', '--y=-6,6', '--line=-0.5,-4', '--line=1,0'],
    },
    { name: 'a wrong a draws nothing', fragment: 'line=x,3', typing: [{ texts: ['x', '3'] }], boxes: ['Chybně zadaný údaj a'] },
    {
      name: 'a wrong limit pair',
      fragment: 'x=-5,4&line=1,2',
      typing: [{ texts: ['1', '2', '-5', '4'] }],
      boxes: ['Chybně zadaný údaj Xmax'],
    },
    {
      name: 'a wrong entry ends the opening',
      fragment: 'line=1,2&line=1,y&line=2,2',
      typing: [{ texts: ['1', '2'] }, { newInput: true, texts: ['1', 'y'] }],
      boxes: ['Chybně zadaný údaj b'],
    },
    {
      name: 'new limits between lines, typed without Nové zadání',
      fragment: 'line=1,2&y=-3,3&line=2,1&line=3,0&x=-1,1&line=-1,1',
      typing: [
        { texts: ['1', '2'] },
        { texts: ['2', '1', undefined, undefined, '-3', '3'] },
        { newInput: true, texts: ['3', '0'] },
        { texts: ['-1', '1', '-1', '1'] },
      ],
      boxes: [],
      plotPicture: true,
    },
    {
      name: 'a faulting line gives its box and the lines after it are drawn',
      fragment: 'line=1,2&x=-1E5000,1E5000&line=1,2&x=-5,5&line=2,-1',
      typing: [{ texts: ['1', '2'] }, { texts: ['1', '2', '-1E5000', '1E5000'] }, { texts: ['2', '-1', '-5', '5'] }],
      boxes: ['Floating point overflow.'],
    },
    ...awkwardTexts.map(({ name, a, b, outcome, message }) => ({
      name: `awkward text: ${name}`,
      fragment: `line=${encoded(a)},${encoded(b)}`,
      typing: [{ texts: [a, b] }],
      boxes: outcome === 'drawn' ? [] : [message],
      plot: outcome === 'drawn' ? ['--line=-2,3'] : undefined,
    })),
    { name: 'another form', fragment: 'section-2', typing: [], boxes: ['Odkaz nelze otevřít: není ve tvaru #x=Xmin,Xmax&y=Ymin,Ymax&line=a,b&line=a,b…'] },
    { name: 'undecodable', fragment: 'line=%C5,3', typing: [], boxes: ['Odkaz nelze otevřít: obsahuje znaky, které nelze přečíst.'] },
    { name: 'over-long', fragment: `line=1,${'0'.repeat(65536)}`, typing: [], boxes: ['Odkaz nelze otevřít: je delší než 65536 znaků.'] },
  ];

  for (const { name, fragment, typing, boxes, plot, plotPicture: samePlot } of kLinkCases) {
    check(`a link opens as the same typing: ${name}`, async (typed) => {
      // A fragment that is no link is nothing a pupil types: its box is the opening's own.
      const typedBoxes = typing.length === 0 ? [] : boxes;
      assert.deepEqual(await typeAsAPupil(typed, typing, typedBoxes), typedBoxes);
      const expected = await pageState(typed);
      const { page, shown } = await openLink(fragment, boxes);
      try {
        assert.deepEqual(shown, boxes);
        const opened = await pageState(page);
        assert.deepEqual(pictureDifferences(opened.picture, expected.picture), []);
        assert.ok(opened.picture.alpha.equals(expected.picture.alpha), 'the same pixels painted');
        // A field hands a lone surrogate on as U+FFFD, which is what a link can hold.
        assert.deepEqual(opened.fields, expected.fields.map(asHandedOn));
        assert.deepEqual(opened.table, expected.table);
        if (typing.length === 0) assert.deepEqual(opened.fields, kInitialTexts);
        if (plot) assert.deepEqual(pictureDifferences(opened.picture, plotPicture(plot)), []);
        if (plot || samePlot) {
          assert.deepEqual(pictureDifferences(opened.picture, plotPicture([`--link=${fragment}`])), []);
        }
      } finally {
        await page.close();
      }
    });
  }

  check('Kopírovat odkaz copies the address of every drawing, which reopens the same picture', async (page) => {
    await page.evaluate(() => {
      window.pramikCopied = [];
      const clipboard = { writeText: async (text) => window.pramikCopied.push(text) };
      Object.defineProperty(navigator, 'clipboard', { value: clipboard, configurable: true });
    });
    const boxes = ['Chybně zadaný údaj a', 'Floating point overflow.'];
    assert.deepEqual(
      await typeAsAPupil(
        page,
        [
          { texts: ['-0.5', '-4', '-8', '8', '-6', '6'] },
          { newInput: true, texts: ['1', '0'] },
          { texts: ['0', '1'] },
          { texts: ['2', '1', ' -4', '4'] },
          { texts: ['1', '1', '-1E5000', '1E5000'] },
          { texts: ['3', '+1', '-5', '5'] },
        ],
        boxes,
      ),
      boxes,
    );
    await openMenuFromTheKeyboard(page);
    await page.press('ArrowDown');
    assert.equal(await focusedId(page), 'Kopirovatodkaz1');
    await page.press('Enter');
    await waitFor(page, () => window.pramikCopied.length === 1, undefined, { what: 'the link on the clipboard' });
    const link = await page.evaluate(() => window.pramikCopied[0]);
    assert.equal(
      link,
      `${server.base}pramik.html#x=-8,8&y=-6,6&line=-0.5,-4&line=1,0&x=%20-4,4&line=2,1&x=-1E5000,1E5000&line=1,1&x=-5,5&line=3,%2B1`,
    );
    const expected = await pageState(page);
    const opened = await openLink(link.slice(link.indexOf('#') + 1), ['Floating point overflow.']);
    try {
      const state = await pageState(opened.page);
      assert.deepEqual(pictureDifferences(state.picture, expected.picture), []);
      assert.deepEqual(state.table, expected.table);
    } finally {
      await opened.page.close();
    }
  });

  const menuShown = (page) => page.evaluate(() => !document.getElementById('PopupMenu1').hidden);

  // The files the picture's menu hands to the browser to download, caught as they are made.
  const catchDownloads = (page) =>
    page.evaluate(() => {
      window.pramikDownloads = [];
      const made = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        const read = blob.arrayBuffer().then((buffer) => {
          let text = '';
          const bytes = new Uint8Array(buffer);
          for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          }
          return btoa(text);
        });
        window.pramikDownloads.push(read);
        return made.call(URL, blob);
      };
      HTMLAnchorElement.prototype.click = function () {
        window.pramikDownloadNames = [...(window.pramikDownloadNames || []), this.download];
      };
    });

  async function download(page, item) {
    await page.evaluate(() => {
      window.pramikDownloads = [];
      window.pramikDownloadNames = [];
    });
    await page.press('ArrowDown');
    await page.press('ArrowDown');
    await page.press('Enter');
    await waitFor(page, () => !document.getElementById('UlozitPng').hidden, undefined, {
      what: 'the kinds of file',
    });
    if (item === 'UlozitSvg') await page.press('ArrowDown');
    await page.press('Enter');
    await waitFor(page, () => window.pramikDownloads.length === 1, undefined, { what: 'a download' });
    const { name, encoded } = await page.evaluate(async () => ({
      name: window.pramikDownloadNames[0],
      encoded: await window.pramikDownloads[0],
    }));
    return { name, bytes: Buffer.from(encoded, 'base64') };
  }

  const openMenuFromTheKeyboard = async (page) => {
    await page.evaluate(() => document.getElementById('obrazek').focus());
    await page.press('Shift+F10');
    await waitFor(page, () => !document.getElementById('PopupMenu1').hidden, undefined, {
      what: 'the picture menu',
    });
  };

  check('the picture menu saves pramik-plot\'s PNG and SVG and opens the table of values, which holds pramik-plot\'s CSV and follows the commands', async (page) => {
    // Nothing drawn: no menu.
    await page.evaluate(() => document.getElementById('obrazek').focus());
    await page.press('Shift+F10');
    assert.equal(await menuShown(page), false);

    await draw(page);
    await page.click('#Button2');
    await setFields(page, ['-0.5', '-4']);
    await draw(page);
    const lines = ['--line=-2,3', '--line=-0.5,-4'];
    await waitFor(page, () => document.getElementById('obrazek').hasAttribute('tabindex'), undefined, {
      what: 'the drawn picture',
    });

    await openMenuFromTheKeyboard(page);
    assert.deepEqual(
      await page.evaluate(() =>
        [...document.getElementById('PopupMenu1').children].filter((item) => !item.hidden).map((item) => item.textContent),
      ),
      ['Kopírovat obrázek', 'Kopírovat odkaz', 'Uložit obrázek…', 'Tabulka hodnot', 'Tisk…'],
    );
    assert.equal(await focusedId(page), 'Kopirovatobrazek1');
    await page.press('Escape');
    assert.equal(await menuShown(page), false);
    assert.equal(await focusedId(page), 'obrazek');

    // Saving: the PNG's pixels and the SVG's bytes are pramik-plot's.
    await catchDownloads(page);
    await openMenuFromTheKeyboard(page);
    const png = await download(page, 'UlozitPng');
    assert.equal(png.name, 'graf.png');
    assert.deepEqual(pictureDifferences(decodePng(png.bytes), plotPicture(lines)), []);
    await openMenuFromTheKeyboard(page);
    const svg = await download(page, 'UlozitSvg');
    assert.equal(svg.name, 'graf.svg');
    assert.equal(svg.bytes.toString('utf8'), plotFile(lines, 'graf.svg').toString('utf8'));

    // A right click on the picture opens it too, and a long press on a touch screen.
    const { x, y } = await middleOf(page, 'obrazek');
    await page.evaluate(({ x, y }) => {
      const under = document.querySelector('#Form1 .client');
      under.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 2 }));
    }, { x, y });
    assert.equal(await menuShown(page), true);
    await page.press('Escape');
    await page.evaluate(({ x, y }) => {
      const under = document.querySelector('#Form1 .client');
      under.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, clientX: x, clientY: y, pointerType: 'touch' }));
    }, { x, y });
    await waitFor(page, () => !document.getElementById('PopupMenu1').hidden, undefined, { what: 'the menu after a long press' });
    await page.evaluate(() => document.querySelector('#Form1 .client').dispatchEvent(new PointerEvent('pointerup', { bubbles: true })));

    // The table, chosen from the keyboard (up goes round to the last item, Tisk…).
    await page.press('ArrowUp');
    assert.equal(await focusedId(page), 'Tisk1');
    await page.press('ArrowUp');
    assert.equal(await focusedId(page), 'Tabulkahodnot1');
    await page.press('Enter');
    await waitFor(page, () => document.getElementById('Form3').open, undefined, { what: 'the table window' });
    assert.equal(await page.evaluate(() => document.getElementById('Form3Caption').textContent), 'Tabulka hodnot');
    const table = await shownTable(page);
    assert.deepEqual(table, csvRecords(plotFile(lines, 't.csv').toString('utf8')));
    assert.deepEqual(table[0], ['x', 'y = -2x + 3', 'y = -0,5x - 4']);
    assert.deepEqual(table[1], ['-5', '13.00', '-1.50']);
    assert.deepEqual(
      await page.evaluate(() => [...document.querySelectorAll('#Tabulka1 thead th')].map((th) => th.scope)),
      ['col', 'col', 'col'],
    );
    // Not modal: the main window goes on; Esc leaves the table open.
    await page.press('Escape');
    assert.equal(await isOpen(page, 'Form3'), true);
    await page.click('#Button2');
    await setFields(page, ['1', '0']);
    await draw(page);
    await waitFor(page, () => document.querySelectorAll('#Tabulka1 thead th').length === 4, undefined, {
      what: 'the new column',
    });
    assert.deepEqual(
      await shownTable(page),
      csvRecords(plotFile([...lines, '--line=1,0'], 't.csv').toString('utf8')),
    );
    await page.click('#Button4');
    assert.deepEqual(await shownTable(page), []);
    assert.equal(
      await page.evaluate(() => document.getElementById('Form3Label1').textContent),
      'Tabulka je prázdná, nic není nakresleno.',
    );
    await page.click('#Form3Button1');
    assert.equal(await isOpen(page, 'Form3'), false);
  });
});
