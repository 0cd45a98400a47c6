// The page's module under node, through the wrapper the page uses: that the
// calls reach the core and their texts, bytes and timer switches come back
// intact. The rules behind the calls are the core's and tested there.
//
// Usage: node web/js/quillmark_test.mjs BUILD_DIR (the WebAssembly build)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2]);
const source = resolve(new URL('../..', import.meta.url).pathname);
const { loadQuillmark } =
  await import(pathToFileURL(join(build, 'quillmark.mjs')).href);
const quillmark = await loadQuillmark({
  wasmBinary: readFileSync(join(build, 'quillmark-core.wasm')),
});

// The page's timer, recording what the session made it do.
function recordingTimer() {
  const calls = [];
  return { calls, start: () => calls.push('start'), stop: () => calls.push('stop') };
}

const legend = '（ 等幅フォントでご覧ください ）';
const replacedHead = '次の文字はシフト JIS にないため ? に置き換えました: ';

test('the timer starts, restarts and stops as the session switches it', () => {
  const timer = recordingTimer();
  const session = quillmark.newSession(timer);
  assert.deepEqual(timer.calls, ['start']);
  session.setOption('material', '*');
  assert.deepEqual(timer.calls, ['start'], 'on while on goes on counting');
  session.keyReleased();
  assert.deepEqual(timer.calls, ['start', 'stop', 'start']);
  assert.equal(session.paste({ text: 'A,10\nB,20\n' }).kind, 'done');
  assert.deepEqual(session.timerExpired(),
    { kind: 'done', message: '', replaced: '', changed: true });
  assert.deepEqual(timer.calls, ['start', 'stop', 'start', 'stop']);
  assert.equal(session.timerOn, false);
  assert.equal(session.paneText(),
    `A|${'*'.repeat(32)} 10\nB|${'*'.repeat(65)} 20\n\n${legend}`);
  session.dispose();
});

test('commands bring their kind, the message to show and whether they changed', () => {
  const session = quillmark.newSession();
  assert.deepEqual(session.paste({ text: 'A\n' }), {
    kind: 'notice', changed: true, replaced: '',
    message: '有効な表データをクリップボードにコピーしてから貼り付けてください。',
  });
  const refused = session.paste({ text: `A,${'1'.repeat(20000)}\n` });
  assert.equal(refused.kind, 'error');
  assert.equal(refused.changed, false);
  assert.match(refused.message, /\.$/);
  session.paste({ text: 'A,0\nB,2\n' });
  assert.deepEqual(session.timerExpired(),
    { kind: 'done', message: '', replaced: '', changed: false });
  session.editCell(1, 1, 'x');
  assert.deepEqual(session.timerExpired(), {
    kind: 'error', message: "'x' は浮動小数点数ではありません.", replaced: '',
    changed: false,
  });
  assert.equal(session.undoInGrid(true).kind, 'cellEditor');
  assert.equal(session.clear().changed, true);
  assert.equal(session.undoInGrid(false).changed, true);
  session.dispose();
});

test('texts cross whole: Japanese, NUL, astral characters, megabytes', () => {
  const session = quillmark.newSession();
  assert.equal(session.editCell(0, 1, 'ﾃｽﾄ　東京\0x').message, 'ﾃｽﾄ　東京\0x');
  assert.equal(session.cell(0, 1), 'ﾃｽﾄ　東京\0x');
  const typed = session.editCell(0, 2, '😀');
  assert.equal(typed.message, '?');
  assert.equal(typed.replaced, `${replacedHead}😀`);
  // Larger than the module's first memory: it has to grow on the way.
  const big = 'あ'.repeat(6_000_000);
  session.setPaneText(big);
  assert.equal(session.paneText(), big);
  session.dispose();
});

test('options are set by name and come back as they were set', () => {
  const session = quillmark.newSession();
  assert.equal(session.scaleLabelCaption(), 'を _ １個とする');
  assert.deepEqual(session.options(), {
    material: '_', unit: '%', scale: '1', fontName: '', writeNum: true,
    writeUnit: false, asHtml: false, autoScale: true, width: 70, fontSize: 10,
  });
  const texts = { material: '■', unit: '円', scale: '2.5\n3', fontName: 'ＭＳ ゴシック' };
  for (const [name, value] of Object.entries(texts)) {
    assert.equal(session.setOption(name, value).message, value);
  }
  for (const name of ['writeNum', 'autoScale']) session.setOption(name, false);
  for (const name of ['writeUnit', 'asHtml']) session.setOption(name, true);
  assert.equal(session.setOption('width', '-12').message, '-12');
  assert.deepEqual(session.options(), {
    ...texts, writeNum: false, writeUnit: true, asHtml: true, autoScale: false,
    width: -12, fontSize: 10,
  });
  // As the window's field: a width beyond 10000 is cut, one being typed
  // ("-") reads as 0 and stays.
  assert.equal(session.setOption('width', '99999').message, '10000');
  assert.equal(session.options().width, 10000);
  assert.equal(session.setOption('width', '-').message, '-');
  assert.equal(session.options().width, 0);
  assert.equal(session.scaleLabelCaption(), 'を ■１個とする');
  assert.equal(session.unitControlsEnabled(), false);
  assert.equal(session.scaleFieldEnabled(), true);
  assert.equal(session.widthFieldEnabled(), false);
  session.setPaneText('A|  x\nB');
  assert.equal(session.copyText('windows'), 'A| &nbspx\r\nB');
  assert.equal(session.undoInGrid(false).changed, false);
  session.dispose();
});

test('the settings file goes out and in as code page 932 bytes', () => {
  const session = quillmark.newSession();
  session.clear();
  session.editCell(0, 1, 'りんご');
  session.editCell(1, 1, '120');
  session.editCell(0, 50, 'last');
  session.editCell(1, 50, '-3.5');
  session.setOption('fontName', 'ＭＳ ゴシック');
  const written = session.writeSettings();
  assert.ok(written instanceof Uint8Array);
  assert.deepEqual(Buffer.from(written),
    readFileSync(join(source, 'settings/testdata/fresh_save.INI')));

  const loaded = quillmark.newSession();
  loaded.loadSettings(written);
  assert.equal(loaded.cell(0, 1), 'りんご');
  assert.equal(loaded.cell(1, 50), '-3.5');
  assert.equal(loaded.options().fontName, 'ＭＳ ゴシック');

  const opened = quillmark.newSession();
  assert.equal(opened.openSettingsFile({ name: 'a.INI', bytes: written }).changed, true);
  assert.equal(opened.cell(0, 1), 'りんご');
  const tooLarge = new Uint8Array(quillmark.settingsFileBytesRead);
  assert.deepEqual(opened.openSettingsFile({ name: 'b.INI', bytes: tooLarge }), {
    kind: 'error', message: 'ファイル b.INI は大きすぎます（16 MiB まで）.',
    replaced: '', changed: false,
  });
  assert.equal(opened.cell(0, 1), 'りんご');
  session.dispose();
  loaded.dispose();
  opened.dispose();
});

test('pastes of an offer, a drop and a block bring kind, message and replaced', () => {
  const session = quillmark.newSession();
  assert.deepEqual(session.paste({ text: 'A,😀\n' }),
    { kind: 'done', message: '', replaced: `${replacedHead}😀`, changed: true });
  assert.deepEqual(
    session.paste({ text: 'x', html: '<table><tr><td>東京<td>5</table>' }),
    { kind: 'done', message: '', replaced: '', changed: true });
  assert.equal(session.cell(0, 1), '東京');

  const shiftJis = Uint8Array.from([0x93, 0x8c, 0x8b, 0x9e, 0x2c, 0x37, 0x0a]);
  assert.equal(session.drop(1, { file: { name: 'a.txt', bytes: shiftJis } }).kind, 'done');
  assert.equal(session.cell(0, 1), '東京');
  assert.equal(session.cell(1, 1), '7');
  assert.deepEqual(session.drop(1, { file: { name: '空.txt', bytes: new Uint8Array() } }),
    { kind: 'error', message: 'ファイル 空.txt は空です.', replaced: '', changed: false });
  assert.equal(session.drop(2).kind, 'error');
  assert.equal(session.drop(0, { offered: { text: '札幌,3' } }).changed, true);
  assert.equal(session.cell(0, 1), '札幌');
  assert.equal(quillmark.droppedFileBytesRead, 64 * 1024 * 1024 + 1);
  assert.deepEqual([0, 1, 2].map(quillmark.dropReadsFile), [false, true, false]);

  assert.equal(session.pasteIntoCell(1, 1, { text: '1' }).kind, 'cellEditor');
  assert.deepEqual(session.pasteIntoCell(1, 2, { text: '8\n9\n' }),
    { kind: 'done', message: '', replaced: '', changed: true });
  assert.deepEqual([session.cell(1, 1), session.cell(1, 2), session.cell(1, 3)],
    ['3', '8', '9']);
  session.dispose();
});

test('the copy gives the pane as text and as HTML for the platform', () => {
  const session = quillmark.newSession();
  session.setPaneText('A|  <x>\nB');
  session.setOption('asHtml', true);
  for (const [platform, text, font] of [
    ['windows', 'A| &nbsp<x>\r\nB', 'ＭＳ ゴシック'],
    ['macOs', 'A| &nbsp<x>\nB', 'Osaka-Mono'],
    ['linux', 'A| &nbsp<x>\nB', 'IPAGothic'],
    ['another', 'A| &nbsp<x>\nB', 'IPAGothic'],
  ]) {
    assert.equal(session.copyText(platform), text, platform);
    const html = session.copyHtml(platform);
    assert.ok(html.startsWith(`<style>pre.quillmark-chart { font-family: '${font}', `), html);
    assert.ok(html.endsWith('>A|  &lt;x&gt;\r\nB</pre>'), html);
  }
  session.dispose();
});

test('the settings file goes out and in as a text for the browser store', () => {
  const session = quillmark.newSession();
  session.editCell(0, 1, 'りんご');
  const text = session.writeSettingsText('[Other]\r\nkept=1\r\n');
  assert.ok(text.startsWith('[Other]\r\nkept=1\r\n\r\n[Table]\r\n1,0=りんご\r\n'));
  const loaded = quillmark.newSession();
  loaded.loadSettingsText(text);
  assert.equal(loaded.cell(0, 1), 'りんご');
  session.dispose();
  loaded.dispose();
});

test('the captions, the timer period, the rows, the pane\'s font size and the messages come from the core', () => {
  assert.equal(quillmark.timerInterval, 2000);
  assert.equal(quillmark.copiedNotice, 'クリップボードにコピーしました');
  assert.equal(quillmark.copiedNoticeMs, 3000);
  assert.equal(quillmark.dataRows, 50);
  assert.equal(quillmark.captions.writeNum, '数値も記入');
  assert.equal(quillmark.captions.width, '幅（半角文字数）：');
  assert.equal(quillmark.paneFontPixels(10), 14);
  assert.equal(quillmark.shown('error', 'クリップボードを開くことができません'),
    'クリップボードを開くことができません.');
  assert.equal(quillmark.shown('notice', '開けません'), '開けません');
});
