// The paste button with no text on the clipboard: the table and the chart
// stay as they were, and the notice says there was no text to paste. A
// fresh X display's clipboard holds nothing.
import assert from 'node:assert/strict';
import {
  clearedGridWith, engineTest, gridRows, nativeChart, output, typeRows, waitForNotice,
  waitForOutput,
} from './harness.mjs';

engineTest('the paste button with nothing on the clipboard keeps the table and says so',
    async browser => {
  const page = await browser.open();
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(page, typed);
  const chart = nativeChart(typed).text;
  await waitForOutput(page, chart);
  assert.deepEqual(await browser.clipboard(), { targets: [], plain: null, html: null },
      'the clipboard before the paste');
  await page.click('#paste');
  await waitForNotice(page, 'クリップボードに文字がありません');
  assert.deepEqual(await gridRows(page), clearedGridWith(typed), 'the grid after the paste');
  assert.equal(await output(page), chart, 'the pane after the paste');
});
