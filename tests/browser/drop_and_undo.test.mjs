// A text file dropped on the page is pasted as the window pastes it: a
// Shift-JIS file and a UTF-8 one fill the grid, and the chart that follows
// is quillmark-chart's; a file that is no text to paste, or two files at
// once, are refused with the window's message and change nothing: not the
// grid, nor where it is scrolled, nor what the undo keeps. Ctrl+Z in the grid then takes back the last paste or
// clear, the table and the pane together, and a second Ctrl+Z does it
// again; a cell typed after the command is never undone by it.
import assert from 'node:assert/strict';
import {
  clearedGridWith, engineTest, gridRows, nativeChart, offerOnClipboard,
  openComposer, output, toCp932, typeInto, typeRows, waitForGrid,
  waitForNotice, waitForOutput,
} from './harness.mjs';

// Drops `files` ([{ name, bytes }]) on the grid as a file manager does:
// dragenter, dragover and drop, the files in the drag's DataTransfer. A
// real drop reaches the page only when its dragover is cancelled, and the
// browser opens the file itself unless the drop is.
async function dropFiles(page, files) {
  const taken = await page.evaluate(list => {
    const data = new DataTransfer();
    for (const { name, bytes } of list) {
      data.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
    }
    const target = document.getElementById('gridBox');
    const fire = type => !target.dispatchEvent(new DragEvent(type,
        { dataTransfer: data, bubbles: true, cancelable: true, composed: true }));
    fire('dragenter');
    return { dragover: fire('dragover'), drop: fire('drop') };
  }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
  assert.deepEqual(taken, { dragover: true, drop: true }, 'the page takes the drop');
}

// The grid's rows and the pane's text.
async function screen(page) {
  return { rows: await gridRows(page), pane: await output(page) };
}

// Saved by a spreadsheet in Shift-JIS: tabs and CR LF. ソ and 表 end in the
// byte of "\", an ideographic space belongs to its label.
const shiftJisTable = [['東京', '12'], ['ソフト表示', '-7'], ['大阪　本社', '3.5']];
const shiftJisFile = {
  name: '売上.txt',
  bytes: toCp932(shiftJisTable.map(row => row.join('\t') + '\r\n').join('')),
};
// Written by an editor in UTF-8 with a byte order mark, a quoted label.
const utf8Table = [['名古屋', '8'], ['Kobe & Co', '-2.5'], ['札幌', '40']];
const utf8File = {
  name: 'sales.csv',
  bytes: Buffer.from('\uFEFF名古屋,8\n"Kobe & Co",-2.5\n札幌,40\n', 'utf8'),
};

// name, dropped files, the message the window shows for them
const refused = [
  ['a NUL byte', [{ name: 'nul.txt', bytes: Buffer.from('A,1\r\nB\0,2\r\n') }],
   'ファイル nul.txt の 2 行目に NUL バイトがあります.'],
  ['UTF-16 with its byte order mark',
   [{ name: 'utf16.txt', bytes: Buffer.from('\uFEFFA,1\r\n', 'utf16le') }],
   'ファイル utf16.txt は UTF-16 のため読み込めません（UTF-8 かシフト JIS で保存してください）.'],
  ['two files', [shiftJisFile, utf8File], 'ファイルは 1 つずつドロップしてください.'],
];

engineTest('a dropped Shift-JIS or UTF-8 file is pasted; a file that is no text is refused and changes nothing',
    async browser => {
  const page = await browser.open();

  await dropFiles(page, [shiftJisFile]);
  await waitForGrid(page, shiftJisTable);
  await waitForOutput(page, nativeChart(shiftJisTable).text);
  const beforeUtf8 = await screen(page);

  await dropFiles(page, [utf8File]);
  await waitForGrid(page, utf8Table);
  await waitForOutput(page, nativeChart(utf8Table).text);
  const shown = await screen(page);

  // Scrolled down, the grid stays where it was too.
  const scrolled = await page.evaluate(() => {
    const box = document.getElementById('gridBox');
    box.scrollTop = 300;
    return box.scrollTop;
  });
  assert.ok(scrolled > 0, 'the grid does not scroll');
  for (const [name, files, message] of refused) {
    await dropFiles(page, files);
    await waitForNotice(page, message, `the notice for ${name}`);
    assert.deepEqual(await screen(page), shown, `the grid and pane after ${name}`);
    assert.equal(await page.evaluate(() => document.getElementById('gridBox').scrollTop),
        scrolled, `the grid's scroll after ${name}`);
  }

  // What the undo kept is still the table before the last good drop.
  await page.click('#label-1');
  await page.press('Control+z');
  assert.deepEqual(await screen(page), beforeUtf8, 'Ctrl+Z after the refused drops');
});

async function undoKey(page) {
  await page.click('#label-5');
  await page.press('Control+z');
}

engineTest('Ctrl+Z in the grid undoes the last paste or clear, table and pane, and a second one redoes it',
    async browser => {
  const page = await browser.open();
  const composer = await openComposer(browser);
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(page, typed);
  await waitForOutput(page, nativeChart(typed).text);
  const beforePaste = await screen(page);

  const pasted = [['札幌', '9'], ['福岡', '3.5'], ['Kobe', '-2']];
  await offerOnClipboard(composer, { 'text/plain': '札幌\t9\r\n福岡\t3.5\r\nKobe\t-2\r\n' });
  await page.bringToFront();
  await page.click('#paste');
  await waitForGrid(page, pasted);
  await waitForOutput(page, nativeChart(pasted).text);
  const afterPaste = await screen(page);

  await undoKey(page);
  assert.deepEqual(await screen(page), beforePaste, 'the first Ctrl+Z after the paste');
  await undoKey(page);
  assert.deepEqual(await screen(page), afterPaste, 'the second Ctrl+Z after the paste');

  await page.click('#clear');
  const cleared = { rows: clearedGridWith([]), pane: '' };
  assert.deepEqual(await screen(page), cleared, 'the clear');
  await undoKey(page);
  assert.deepEqual(await screen(page), afterPaste, 'the first Ctrl+Z after the clear');
  await undoKey(page);
  assert.deepEqual(await screen(page), cleared, 'the second Ctrl+Z after the clear');
  await undoKey(page);
  assert.deepEqual(await screen(page), afterPaste, 'the third Ctrl+Z after the clear');

  // A cell typed since is the last change: the clear is undone no more.
  await typeInto(page, 'label-4', 'Nara');
  await page.press('Enter');
  await page.press('Control+z');
  const typedAfter = clearedGridWith([...pasted, ['Nara', '0']]);
  assert.deepEqual(await gridRows(page), typedAfter, 'Ctrl+Z in another cell after typing');
});
