// "設定を開く" takes only a file the desktop would load as its settings
// file. A UTF-16 INI as Notepad saves it, random bytes, a note saved as
// .txt and a 1 GB sparse file are each refused with a message, and the
// grid, the options, the chart and the table kept in the browser stay as
// they were. A real settings file then opens, and Ctrl+Z in the grid takes
// it back: the table, the options and the chart before it.
import assert from 'node:assert/strict';
import { closeSync, ftruncateSync, mkdtempSync, openSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  engineTest, innerText, nativeChart, output, toCp932, typeInto, typeRows, waitForGrid,
  waitForOutput,
} from './harness.mjs';

// What the page shows and keeps: the grid, every option control, the pane
// and the kept item.
function screen(page) {
  return page.evaluate(() => ({
    rows: [...document.querySelectorAll('#grid input')].map(input => input.value),
    options: [...document.querySelectorAll('input:not(#grid input):not([type=file])')]
      .map(input => `${input.id}=${/radio|checkbox/.test(input.type) ? input.checked : input.value}`),
    fontSize: document.getElementById('output').style.fontSize,
    pane: document.getElementById('output').value,
    kept: localStorage.getItem('quillmark.INI'),
  }));
}

// A settings file as the desktop writes it, in code page 932 with CR LF.
function settingsText(rows, settings) {
  const table = rows.flatMap(([label, cell], i) => [`${i + 1},0=${label}`, `${i + 1},1=${cell}`]);
  return ['[Table]', ...table, '', '[Setting]', ...settings, ''].join('\r\n');
}

// Deterministic bytes that look random: a file of no text at all.
function noiseBytes(size) {
  const bytes = Buffer.alloc(size);
  let state = 0x2545f491;
  for (let i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

engineTest('a file that is no settings file is refused and changes nothing; an opened one is ' +
    'undone with Ctrl+Z', async browser => {
  const folder = mkdtempSync(path.join(tmpdir(), 'quillmark-open-'));
  try {
    await refusedThenUndone(browser, folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

async function refusedThenUndone(browser, folder) {
  const file = (name, bytes) => {
    writeFileSync(path.join(folder, name), bytes);
    return path.join(folder, name);
  };
  const realSettings = settingsText([['札幌', '9'], ['福岡', '3.5']],
    ['数値も記入=0', 'Scale=2', 'メーラーの折り返し幅に合わせる（自動）=0']);
  const notepadUtf16 = Buffer.concat([Buffer.from([0xff, 0xfe]),
    Buffer.from(realSettings, 'utf16le')]);
  const sparse = path.join(folder, 'huge.INI');
  const handle = openSync(sparse, 'w');
  ftruncateSync(handle, 1024 ** 3);
  closeSync(handle);
  const refused = [
    ['a UTF-16 INI as Notepad saves it', file('notepad.INI', notepadUtf16),
     /^ファイル notepad\.INI は UTF-16 のため設定ファイルとして読み込めません（シフト JIS で保存してください）\.$/],
    ['random bytes', file('noise.bin', noiseBytes(4096)),
     /^ファイル noise\.bin は設定ファイルではありません（\d+ 行目に NUL バイトがあります）\.$/],
    ['a note saved as .txt', file('memo.txt', toCp932('買い物\r\n牛乳=2 本\r\n[メモ]\r\n卵\r\n')),
     /^ファイル memo\.txt は設定ファイルではありません（\[Table\] と \[Setting\] の項目がありません）\.$/],
    ['a 1 GB sparse file', sparse,
     /^ファイル huge\.INI は大きすぎます（16 MiB まで）\.$/],
  ];

  const page = await browser.open();
  const typed = [['東京', '12'], ['大阪', '-7']];
  await typeRows(page, typed);
  await typeInto(page, 'material', '*');
  await typeInto(page, 'width', '40');
  const chart = nativeChart(typed, ['--material', '*', '--width', '40']).text;
  await waitForOutput(page, chart);
  await page.waitFor(() => /\r\n幅（半角文字数）：=40\r\n/.test(localStorage.getItem('quillmark.INI')),
      null, { what: 'the typed table and options kept' });
  const before = await screen(page);

  for (const [name, chosen, message] of refused) {
    await page.evaluate(() => document.getElementById('notice').replaceChildren());
    await page.chooseFile('#openIni', chosen);
    await page.waitFor(() => document.getElementById('notice').innerText.trim() !== '', null,
        { what: `the notice for ${name}` });
    assert.match((await innerText(page, '#notice')).trim(), message, `the notice for ${name}`);
    assert.deepEqual(await screen(page), before, `the page after ${name}`);
  }

  await page.chooseFile('#openIni', file('quillmark.INI', toCp932(realSettings)));
  await waitForGrid(page, [['札幌', '9'], ['福岡', '3.5']]);
  assert.equal(await page.evaluate(() => document.getElementById('writeNum').checked), false);
  assert.equal(await page.evaluate(() => document.getElementById('scale').value), '2');
  // In a cell of neither table, whose editor has nothing typed to undo.
  await page.click('#label-5');
  await page.press('Control+z');
  await waitForGrid(page, typed);
  await waitForOutput(page, chart);
  const undone = await screen(page);
  assert.deepEqual({ ...undone, kept: null }, { ...before, kept: null },
      'Ctrl+Z after the opened file');
  assert.equal(await output(page), chart);
}
