// Typing into the grid: the chart comes 2 seconds after the last key, and
// it is quillmark-chart's chart of the same rows, character for character;
// a value that is not a number gives its message in the notice area while
// the grid keeps the focus and the typing goes on; a character that code
// page 932 cannot hold becomes "?" in the cell and the chart, and the
// notice names it.
import assert from 'node:assert/strict';
import {
  assertDrawnAfterLastKey, engineTest, focusedId, innerText, isVisible, nativeChart,
  nativeFailure, typeInto, typeRows, value, waitForNotice, waitForOutput, watchKeyUps,
} from './harness.mjs';

// Japanese labels (two columns a character), a negative value, markup
// characters and a decimal.
const typed = [['東京', '12'], ['大阪', '-7'], ['R&D <b>', '3.5']];

engineTest('three typed rows give, 2 s after the last key, the chart quillmark-chart draws',
    async browser => {
  const page = await browser.open();
  await watchKeyUps(page);
  await typeRows(page, typed);
  const expected = nativeChart(typed).text;
  await waitForOutput(page, expected);

  // The redraw that wrote it started at its tick: 2000 ms after the last
  // key.
  await assertDrawnAfterLastKey(page);
});

engineTest('a value that is not a number shows its message without taking the focus from the grid',
    async browser => {
  const page = await browser.open();
  const table = [['A', '10'], ['B', 'abc']];
  await typeRows(page, table);
  const message = nativeFailure(table);
  await page.waitFor(() => document.getElementById('notice').innerText.trim() !== '',
      null, { timeout: 6000, what: 'a notice' });
  const notice = (await innerText(page, '#notice')).trim();
  assert.ok(notice.includes(message),
      `the notice reads ${JSON.stringify(notice)}; quillmark-chart says ${JSON.stringify(message)}`);
  assert.ok(await isVisible(page, '#notice'), 'the notice is not shown');
  assert.equal(await focusedId(page), 'value-2', 'the notice took the focus');

  // The keys still go to the cell: the number typed now is drawn.
  await page.press('Control+A');
  await page.type('5');
  await waitForOutput(page, nativeChart([['A', '10'], ['B', '5']]).text);
});

// typed label, the label kept, the character the notice names
const withoutCp932Form = [
  ['𠮷野家', '?野家', '𠮷'],  // beyond the BMP, a CJK ideograph
  ['Café', 'Caf?', 'é'],
  ['😀', '?', '😀'],
];
const replacedNotice = '次の文字はシフト JIS にないため ? に置き換えました: ';

engineTest('a typed character without a code page 932 form becomes "?" and the notice names it',
    async browser => {
  const page = await browser.open();
  const held = [];
  for (const [index, [label, kept, named]] of withoutCp932Form.entries()) {
    const row = index + 1;
    await typeInto(page, `label-${row}`, label);
    assert.equal(await value(page, `#label-${row}`), kept, `the cell typed as ${label}`);
    await waitForNotice(page, replacedNotice + named, `the notice after ${label}`);
    await typeInto(page, `value-${row}`, `${row}`);
    held.push([kept, `${row}`]);
  }
  await waitForOutput(page, nativeChart(held).text);
});

// The width field takes what the window's takes: a width typed beyond
// 10000 is cut to it in the field, the chart and the kept settings, as the
// window's spin box refuses the digit too many.
engineTest('a width typed beyond 10000 becomes 10000, as in the window', async browser => {
  const page = await browser.open();
  await typeInto(page, 'width', '99999');
  assert.equal(await value(page, '#width'), '10000');
  await typeInto(page, 'material', '*');
  await typeRows(page, [['A', '1']]);
  await waitForOutput(page,
    nativeChart([['A', '1']], ['--width', '10000', '--material', '*']).text);
  await page.waitFor(
    () => (localStorage.getItem('quillmark.INI') ?? '').includes('10000'), null,
    { timeout: 6000, what: 'the kept width' });
  const kept = await page.evaluate(() => localStorage.getItem('quillmark.INI'));
  assert.match(kept, /\r\n幅（半角文字数）：=10000\r\n/);
});
