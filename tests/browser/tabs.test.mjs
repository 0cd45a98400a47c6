// Tabs and windows of one browser profile share the page's kept table (the
// localStorage item "quillmark.INI") and never lose each other's work:
// - a tab with nothing unsaved takes another tab's write at once, table,
//   options and chart;
// - a tab that changed nothing writes nothing when it is hidden or closed,
//   so closing an older tab keeps what a newer one typed;
// - when two windows both have an edit not yet written, the later write
//   wins, and the other window says so and keeps its rows on the screen,
//   where "設定を保存" saves them and its next edit writes them back.
import assert from 'node:assert/strict';
import {
  engineTest, fromCp932, innerText, nativeChart, output, pageUrl, typeInto, typeRows,
  value, waitForGrid, waitForNotice, waitUntilReady,
} from './harness.mjs';

const replacedNotice = '別のタブかウィンドウが、このブラウザーに残す表と設定を書き換えました。' +
  'このタブの表と設定は、この画面にしか残っていません。残すには「設定を保存」で' +
  'ファイルに保存するか、このタブで表か設定を変更してください（このタブの内容で' +
  '書き換えます）。';

const keptItem = tab => tab.evaluate(() => localStorage.getItem('quillmark.INI'));

// A label as the kept item or a settings file holds it.
const labelEntry = (row, label) => `\r\n${row},0=${label}\r\n`;

// The page in a new tab or window of the profile (`how`: 'newTab' or
// 'newWindow'), loaded and in front.
async function openAnother(browser, how) {
  const tab = await browser[how]();
  await tab.goto(pageUrl);
  await waitUntilReady(tab);
  await tab.bringToFront();
  return tab;
}

// Rows 1 and 2 typed in one tab reach the other at once; the other, which
// changed nothing, is hidden and closed, and the rows stay kept.
async function takenAndNeverWrittenOver(browser, how) {
  const older = await browser.open();
  const newer = await openAnother(browser, how);
  // A tab behind another is hidden, a window of its own stays shown; but
  // Chromium's driver shows every tab as visible.
  const shown = how === 'newTab' && browser.engine !== 'chromium' ? 'hidden' : 'visible';
  await older.waitFor(state => document.visibilityState === state, shown,
      { what: `the older page ${shown}` });
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(newer, typed);
  await typeInto(newer, 'material', '*');
  const chart = nativeChart(typed, ['--material', '*']).text;
  await older.waitFor(() => document.getElementById('material').value === '*', null,
      { what: 'the newer tab\'s options in the older one' });
  await waitForGrid(older, typed);
  // Drawn as the write was taken, not at the timer's next tick.
  assert.equal(await output(older), chart, 'the older tab\'s chart');
  const kept = await keptItem(newer);
  assert.ok(kept.includes(labelEntry(2, '大阪')), 'the newer tab\'s rows are kept');

  await older.bringToFront();
  await newer.bringToFront();
  await older.close();
  const last = await openAnother(browser, how);
  await waitForGrid(last, typed);
  assert.equal(await value(last, '#material'), '*');
  assert.equal(await keptItem(last), kept, 'the kept item after the older tab was closed');
}

for (const [how, what] of [['newTab', 'tabs'], ['newWindow', 'windows']]) {
  engineTest(`${what} of one profile take each other's writes at once, and one that changed ` +
      'nothing never writes', browser => takenAndNeverWrittenOver(browser, how), {
    skip: how === 'newTab'
      ? { webkit: 'MiniBrowser opens a new tab behind the one it shows, and no driver\'s key ' +
          'or click reaches a tab it does not draw: the harness opens windows only' }
      : {},
  });
}

// Puts `text` into the cell `id` of each tab, one right after the other,
// as an input method commits it, without waiting for a frame: neither tab
// hears the other's write before its own edit.
async function typeInEach(entries) {
  for (const [tab, id, text] of entries) {
    await tab.evaluate(({ id, text }) => {
      const input = document.getElementById(id);
      input.focus();
      input.select();
      document.execCommand('insertText', false, text);
    }, { id, text });
  }
}

// The index of the first of `tabs` whose notice says something, or -1
// when none does within 5 s. One tab after the other: WebKit's tabs share
// one driver.
async function whichSays(tabs) {
  const deadline = Date.now() + 5000;
  for (;;) {
    for (const [index, tab] of tabs.entries()) {
      if ((await innerText(tab, '#notice')).trim() !== '') return index;
    }
    if (Date.now() > deadline) return -1;
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

engineTest('when two windows both have edits, the later write wins and the other window says ' +
    'so, keeps its rows and can save them', async browser => {
  const left = await browser.open();
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(left, typed);
  await left.waitFor(() => (localStorage.getItem('quillmark.INI') ?? '').includes('2,1=-7'),
      null, { what: 'the typed rows kept' });
  const right = await openAnother(browser, 'newWindow');
  await waitForGrid(right, typed);

  await typeInEach([[left, 'label-3', '札幌'], [right, 'label-3', '福岡']]);
  const windows = [left, right];
  const said = await whichSays(windows);
  assert.ok(said >= 0, 'neither window said its rows were written over');
  const loser = windows[said];
  const winner = windows[1 - said];
  const [loserLabel, winnerLabel] = said === 0 ? ['札幌', '福岡'] : ['福岡', '札幌'];
  await waitForNotice(loser, replacedNotice);
  assert.equal((await innerText(winner, '#notice')).trim(), '', 'the winner\'s notice');
  await waitForGrid(loser, [...typed, [loserLabel, '0']]);
  await waitForGrid(winner, [...typed, [winnerLabel, '0']]);
  assert.ok((await keptItem(winner)).includes(labelEntry(3, winnerLabel)),
      'the later write is kept');

  await loser.bringToFront();
  const { bytes } = await loser.download(() => loser.click('#saveIni'));
  assert.ok(fromCp932(bytes).includes(labelEntry(3, loserLabel)),
      'the file saved by the window written over holds its rows');

  // Its next edit writes its rows back; now the other window says so.
  await typeInto(loser, 'label-4', 'Nara');
  await waitForNotice(winner, replacedNotice, 'the notice of the window written over now');
  await waitForGrid(winner, [...typed, [winnerLabel, '0']]);
  // The first key's write may come before the last key's.
  await loser.waitFor(entries => entries.every(entry =>
    (localStorage.getItem('quillmark.INI') ?? '').includes(entry)),
  [labelEntry(3, loserLabel), labelEntry(4, 'Nara')], { what: 'the rows written back' });
});
