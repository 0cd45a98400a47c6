// Cells edit as the window's grid and a spreadsheet's do, under a person's
// keys and pointer (xdotool): a cell reached by a click, Enter, an arrow
// key or Tab has its text selected, so that typing replaces its "0"; F2 and
// a double-click change the text in place, the caret at its end, where
// Left, Right, Home and End move the caret and Up and Down still move to
// another cell.
import assert from 'node:assert/strict';
import {
  assertDrawnAfterLastKey, clearedGridWith, engineTest, focusedText, gridRows, nativeChart,
  typeRows, waitForOutput, watchKeyUps,
} from './harness.mjs';

// Fails unless the cell `id` has the focus with all of its text selected.
async function assertEntered(page, id, what) {
  const { id: focused, value, start, end } = await focusedText(page);
  assert.deepEqual({ focused, start, end }, { focused: id, start: 0, end: value.length },
      `${what}: ${id} with its text "${value}" selected`);
}

// Fails unless the cell `id` has the focus and holds `value` with the caret
// (no selection) at `caret`.
async function assertCaret(page, id, value, caret, what) {
  const found = await focusedText(page);
  assert.deepEqual(found, { id, value, start: caret, end: caret }, what);
}

engineTest('typing into a cell reached by a click, Enter, an arrow key or Tab replaces its text',
    async browser => {
  const page = await browser.open();
  await watchKeyUps(page);
  const steps = [
    // how the cell is reached, the cell, what is typed into it
    [() => page.realClick('#value-1'), 'value-1', '30'],
    [() => page.realPress('Shift+Tab'), 'label-1', 'Tokyo'],
    [() => page.realPress('Enter'), 'label-2', 'Osaka'],
    [() => page.realPress('Right'), 'value-2', '-4'],
    [() => page.realPress('Down'), 'value-3', '7.5'],
    [() => page.realPress('Left'), 'label-3', 'Nagoya'],
    [() => page.realPress('Tab', 'Tab', 'Tab'), 'value-4', '12'],
    [() => page.realPress('Home'), 'label-4', 'Kobe'],
    [() => page.realPress('Up', 'Up', 'End'), 'value-2', '-5'],
  ];
  for (const [reach, id, typed] of steps) {
    await reach();
    await assertEntered(page, id, 'reached');
    await page.realType(typed);
    assert.equal(await page.evaluate(i => document.getElementById(i).value, id), typed,
        `${id} typed as ${typed}`);
  }
  const table = [['Tokyo', '30'], ['Osaka', '-5'], ['Nagoya', '7.5'], ['Kobe', '12']];
  assert.deepEqual(await gridRows(page), clearedGridWith(table));
  await waitForOutput(page, nativeChart(table).text);
  await assertDrawnAfterLastKey(page);
});

engineTest('F2 and a double-click change a cell in place, where the arrows move the caret',
    async browser => {
  const page = await browser.open();
  await typeRows(page, [['Kyoto', '15'], ['Nara', '8']]);

  await page.realClick('#value-1');
  await page.realPress('F2');
  await assertCaret(page, 'value-1', '15', 2, 'F2');
  await page.realType('0');
  await page.realPress('Left', 'Left');
  await page.realType('2');
  await assertCaret(page, 'value-1', '1250', 2, 'typed after F2, Left and Left');
  await page.realPress('Home');
  await page.realType('-');
  await page.realPress('End');
  await page.realType('.5');
  await assertCaret(page, 'value-1', '-1250.5', 7, 'typed after Home and End in place');
  await page.realPress('Down');
  await assertEntered(page, 'value-2', 'Down in place');

  await page.realClick('#label-2', { count: 2 });
  await assertCaret(page, 'label-2', 'Nara', 4, 'a double-click');
  await page.realType('ken');
  await page.realPress('Left');
  await assertCaret(page, 'label-2', 'Naraken', 6, 'Left after a double-click');
  await page.realPress('Up');
  await assertEntered(page, 'label-1', 'Up in place');

  // A click into the cell being edited puts the caret where it lands.
  await page.realClick('#label-1', { at: { x: 2, y: 8 } });
  await assertCaret(page, 'label-1', 'Kyoto', 0, 'a click into the current cell');
  await page.realType('Old ');
  const table = [['Old Kyoto', '-1250.5'], ['Naraken', '8']];
  assert.deepEqual(await gridRows(page), clearedGridWith(table));
  await waitForOutput(page, nativeChart(table).text);
});
