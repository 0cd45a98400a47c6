// The page keeps its table and options in the browser (the settings file's
// text under "quillmark.INI"): a reload brings back the rows, the options,
// and the chart, drawn at once rather than at the first tick.
import assert from 'node:assert/strict';
import {
  clearedGridWith, engineTest, gridRows, nativeChart, reload, typeInto, typeRows,
  value, waitForOutput,
} from './harness.mjs';

engineTest('a reload keeps the table and the options and draws the chart at once',
    async browser => {
  const page = await browser.open();
  const table = [['名古屋', '3.5'], ['Kobe', '-1'], ['札幌', '8']];
  await typeRows(page, table);
  // A new width alone draws nothing; the material's change then does.
  await typeInto(page, 'width', '40');
  await typeInto(page, 'material', '*');
  const expected = nativeChart(table, ['--material', '*', '--width', '40']).text;
  await waitForOutput(page, expected);
  assert.match(await page.evaluate(() => localStorage.getItem('quillmark.INI')),
      /\[Table\][^]*1,0=名古屋/, 'the kept settings text');

  await reload(page);
  assert.deepEqual(await gridRows(page), clearedGridWith(table));
  assert.equal(await value(page, '#material'), '*');
  assert.equal(await value(page, '#width'), '40');
  await waitForOutput(page, expected, 1000);
  // At once: well before the 2000 ms count of a timer could end.
  const first = await page.evaluate(
      () => performance.getEntriesByName('quillmark-first-chart').map(mark => mark.startTime));
  assert.equal(first.length, 1, 'one "quillmark-first-chart" mark');
  assert.ok(first[0] < 1500, `the first chart came ${first[0].toFixed(0)} ms after opening`);
});
