// Ctrl+V in a cell of the grid, with what a spreadsheet or a page copies:
// a block of tab-separated cells fills the grid from that cell, the rows
// before it kept; a copied HTML table (real copies from LibreOffice Calc
// and Chromium) fills it cell for cell, a label's comma, quotes and spaces
// kept and a grouped number read as the number. The chart then drawn is
// quillmark-chart's. Where the browser does not let the paste button read
// the clipboard, the button changes nothing and a notice says to press
// Ctrl+V outside the grid, which then pastes the whole table.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  clearedGridWith, engineTest, gridRows, innerText, nativeChart, offerOnClipboard,
  openComposer, output, repo, typeRows, waitForOutput,
} from './harness.mjs';

const fixture = name => readFileSync(path.join(repo, 'table/testdata', name), 'utf8');

async function pasteInto(page, cell) {
  await page.bringToFront();
  await page.click(`#${cell}`);
  await page.press('Control+V');
}

engineTest('a block of spreadsheet cells pasted in row 2 fills the grid from there',
    async browser => {
  const page = await browser.open();
  const composer = await openComposer(browser);
  await typeRows(page, [['東京', '12']]);
  await offerOnClipboard(composer, { 'text/plain': '札幌\t9\r\n福岡\t3.5\r\nKobe\t-2\r\n' });
  await pasteInto(page, 'label-2');
  const table = [['東京', '12'], ['札幌', '9'], ['福岡', '3.5'], ['Kobe', '-2']];
  assert.deepEqual(await gridRows(page), clearedGridWith(table));
  await waitForOutput(page, nativeChart(table).text);
});

// name, fixture, plain text the copy offers beside it, the table it holds
const htmlCopies = [
  ['LibreOffice Calc', 'calc_copy.html',
   'New York\t5\nSmith, "Jr" & Co\t12.5\n東京\t1,234\n大阪\t-3.75\n名古屋\t-12,345.5\n',
   [['New York', '5'], ['Smith, "Jr" & Co', '12.5'], ['東京', '1234'],
    ['大阪', '-3.75'], ['名古屋', '-12345.5']]],
  ['Chromium', 'chromium_copy.html',
   'Sales & costs\nCity\tSales\nNew York\t1,234,567\n',
   [['City', 'Sales'], ['New York', '1234567'], ['Smith, "Jr" & Co', '-12345.5'],
    ['東京 本社', '-3.75'], ['大阪 支店', '42']]],
];

for (const [name, file, plain, table] of htmlCopies) {
  engineTest(`a table copied from ${name} (text/html) fills the grid cell for cell`,
      async browser => {
    const page = await browser.open();
    const composer = await openComposer(browser);
    await offerOnClipboard(composer, { 'text/plain': plain, 'text/html': fixture(file) });
    await pasteInto(page, 'label-1');
    assert.deepEqual(await gridRows(page), clearedGridWith(table));
  });
}

engineTest('the paste button without leave to read the clipboard says to press Ctrl+V, which pastes',
    async browser => {
  const page = await browser.open();
  assert.notEqual(await page.evaluate(async () => {
    try {
      return (await navigator.permissions.query({ name: 'clipboard-read' })).state;
    } catch {
      return 'not asked by this engine';
    }
  }), 'granted', 'the clipboard may still be read');
  const composer = await openComposer(browser);
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(page, typed);
  await waitForOutput(page, nativeChart(typed).text);

  await offerOnClipboard(composer, { 'text/plain': '札幌\t9\r\n福岡😀\t3.5\r\n' });
  await page.bringToFront();
  await page.click('#paste');
  // The refusal comes as the clipboard's read fails, after the click.
  await page.waitFor(() => document.getElementById('notice').innerText.trim() !== '')
      .catch(() => {});
  assert.deepEqual(await gridRows(page), clearedGridWith(typed), 'the grid after the button');
  assert.equal(await output(page), nativeChart(typed).text, 'the pane after the button');
  assert.match(await innerText(page, '#notice'), /Ctrl\+V/, 'the notice after the button');

  // Outside the grid and the fields, as the notice says.
  await page.click('#window', { at: { x: 10, y: 60 } });
  await page.press('Control+V');
  const held = [['札幌', '9'], ['福岡?', '3.5']];
  assert.deepEqual(await gridRows(page), clearedGridWith(held), 'the grid after Ctrl+V');
  assert.equal((await innerText(page, '#notice')).trim(),
      '次の文字はシフト JIS にないため ? に置き換えました: 😀', 'the notice after Ctrl+V');
  await waitForOutput(page, nativeChart(held).text);
}, {
  clipboard: false,
  skip: {
    firefox: 'Firefox has no leave to withhold: each read asks with a Paste menu of its own, ' +
      'and what a page of the same origin copied (the composer here) is read without asking',
    webkit: 'WebKit has no leave to withhold: each read asks with a Paste menu of its own, ' +
      'as Safari does, which waits for a person',
  },
});
