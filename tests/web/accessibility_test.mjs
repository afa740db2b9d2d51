// The page as a screen reader meets it: Chromium's accessibility tree, read through the DevTools
// Accessibility domain. The picture is an image with the window's description, every command's
// change is announced through a polite live region, the boxes are dialogs whose text is their
// description, and the About window is a dialog named "O programu".
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { csvRecords, launchBrowser, openPage, plotFile, serveSite } from './support.mjs';

const kEmpty = 'Prázdný obrázek, nic není nakresleno.';

// The nodes of the page's accessibility tree that assistive tools see, by role and name.
async function accessibleNodes(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) => ({
      role: node.role?.value,
      name: node.name?.value ?? '',
      description: node.description?.value ?? '',
      properties: Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
    }));
  } finally {
    await session.detach();
  }
}

async function nodeWith(page, role, name) {
  return (await accessibleNodes(page)).find((node) => node.role === role &&
    (name === undefined || node.name === name));
}

// The open box as a screen reader meets it, with the caption it shows.
async function openBox(page, role) {
  await page.waitForSelector('#MessageBox[open]');
  const caption = await page.textContent('#MessageBoxCaption');
  return { caption, node: await nodeWith(page, role, caption) };
}

async function announced(page) {
  return page.evaluate(() => document.getElementById('Oznameni').textContent.trim());
}

describe('the page in Chromium\'s accessibility tree', () => {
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

  async function withPage(body) {
    const page = await openPage(browser.context, server.base);
    try {
      await body(page);
      assert.deepEqual(page.problems, [], 'the page reported errors');
    } finally {
      await page.close();
    }
  }

  test('the table of values is a table whose column headers are the equations and whose cells are pramik-plot\'s CSV', () =>
    withPage(async (page) => {
      await page.click('#Button1');
      await page.click('#Button2');
      await page.fill('#Edit1', '-0.5');
      await page.fill('#Edit2', '-4');
      await page.click('#Button1');
      await page.focus('#obrazek');
      await page.keyboard.press('Shift+F10');
      // Up comes round to the last item, Tisk…, and once more to Tabulka hodnot.
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#Form3[open]');
      const nodes = await accessibleNodes(page);
      assert.ok(nodes.find((node) => node.role === 'dialog' && node.name === 'Tabulka hodnot'),
        'a dialog named Tabulka hodnot');
      assert.ok(nodes.find((node) => node.role === 'table' && node.name === 'Tabulka hodnot'),
        'a table named Tabulka hodnot');
      const records = csvRecords(plotFile(['--line=-2,3', '--line=-0.5,-4'], 't.csv').toString('utf8'));
      assert.deepEqual(nodes.filter((node) => node.role === 'columnheader').map((node) => node.name),
        records[0]);
      assert.deepEqual(nodes.filter((node) => node.role === 'cell').map((node) => node.name),
        records.slice(1).flat());
    }));

  test('the picture is an image with the description; it stays there when erased', () =>
    withPage(async (page) => {
      let picture = await nodeWith(page, 'image', 'Graf');
      assert.ok(picture, 'an image named Graf');
      assert.equal(picture.description, kEmpty);

      await page.click('#Button1');
      picture = await nodeWith(page, 'image', 'Graf');
      assert.equal(picture.description, 'Osa x od -5 do 5, osa y od -10 do 10. Klesající ' +
        'přímka y = -2x + 3 protíná osu x v bodě 1,50 a osu y v bodě 3,00.');

      // From the keyboard: the picture comes last, after Ymax, and is heard with its description.
      await page.focus('#Edit7');
      await page.keyboard.press('Tab');
      const focused = (await accessibleNodes(page)).filter((node) => node.properties.focused && node.role !== 'RootWebArea');
      assert.deepEqual(focused.map((node) => [node.role, node.name, node.description]),
        [['image', 'Graf', picture.description]]);

      await page.click('#Button4');
      picture = await nodeWith(page, 'image', 'Graf');
      assert.ok(picture, 'the erased picture is still in the tree');
      assert.equal(picture.description, kEmpty);
    }));

  test('each command\'s change is announced through a polite live region', () =>
    withPage(async (page) => {
      const status = await nodeWith(page, 'status');
      assert.ok(status, 'a status region');
      assert.equal(status.properties.live, 'polite');
      assert.equal(status.properties.atomic, true);
      assert.equal(await announced(page), '', 'nothing is said at the start');

      await page.click('#Button1');
      assert.equal(await announced(page), 'Nakresleno. Klesající přímka y = -2x + 3 protíná ' +
        'osu x v bodě 1,50 a osu y v bodě 3,00.');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1',
        'the announcement leaves the focus where it was');

      await page.click('#Button2');
      assert.equal(await announced(page),
        'Nové zadání: zadejte a a b, meze os zůstávají a nelze je měnit.');
      await page.fill('#Edit1', '1');
      await page.fill('#Edit2', '20');
      await page.click('#Button1');
      assert.equal(await announced(page), 'Nakreslena přímka 2. Rostoucí přímka y = x + 20 je ' +
        'celá mimo obrázek, protíná osu x v bodě -20,00 mimo obrázek a osu y v bodě 20,00 mimo ' +
        'obrázek.');

      await page.click('#Button4');
      assert.equal(await announced(page), 'Smazáno: obrázek je prázdný a všechna pole jsou prázdná.');
    }));

  test('the boxes are dialogs described by their text', () =>
    withPage(async (page) => {
      // The information box has no icon: a dialog.
      await page.fill('#Edit1', 'x');
      await page.click('#Button1');
      let { caption, node: box } = await openBox(page, 'dialog');
      assert.ok(box, 'the information box is a dialog named by its caption');
      assert.equal(caption, 'pramik', 'the caption is the application title');
      assert.equal(box.description, 'Chybně zadaný údaj a');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#MessageBox:not([open])', { state: 'attached' });

      // The fault box has the stop icon: an alert dialog.
      await page.fill('#Edit1', '-2');
      await page.fill('#Edit2', '1E5000');
      await page.click('#Button1');
      ({ caption, node: box } = await openBox(page, 'alertdialog'));
      assert.ok(box, 'the fault box is an alert dialog');
      assert.equal(caption, 'pramik');
      assert.equal(box.description, 'Floating point overflow.');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#MessageBox:not([open])', { state: 'attached' });

      // The confirmation asks a question: an alert dialog.
      await page.click('#Button3');
      ({ caption, node: box } = await openBox(page, 'alertdialog'));
      assert.ok(box, 'the confirmation is an alert dialog');
      assert.equal(caption, 'Confirm');
      assert.equal(box.description, 'Opravdu chcete skončit?');
      await page.keyboard.press('Escape');
      await page.waitForSelector('#MessageBox:not([open])', { state: 'attached' });
    }));

  test('the About window is a dialog named O programu', () =>
    withPage(async (page) => {
      await page.click('#Oprogramu1');
      await page.waitForSelector('#Form2[open]');
      const about = await nodeWith(page, 'dialog', 'O programu');
      assert.ok(about, 'a dialog named O programu');
      await page.click('#Form2Button1');
      assert.equal(await nodeWith(page, 'dialog', 'O programu'), undefined);
    }));
});
