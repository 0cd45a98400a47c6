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

test('the timer starts, restarts and stops as the session switches it', () => {
  const timer = recordingTimer();
  const session = quillmark.newSession(timer);
  assert.deepEqual(timer.calls, ['start']);
  session.setOptions({ material: '*' });
  assert.deepEqual(timer.calls, ['start'], 'on while on goes on counting');
  session.keyReleased();
  assert.deepEqual(timer.calls, ['start', 'stop', 'start']);
  assert.equal(session.paste({ text: 'A,10\nB,20\n' }).outcome, 'done');
  assert.deepEqual(session.timerExpired(), { outcome: 'rendered', message: '' });
  assert.deepEqual(timer.calls, ['start', 'stop', 'start', 'stop']);
  assert.equal(session.timerOn, false);
  assert.equal(session.paneText(),
    `A|${'*'.repeat(32)} 10\nB|${'*'.repeat(65)} 20\n\n${legend}`);
  session.dispose();
});

test('pastes and expiries bring their outcome and the message to show', () => {
  const session = quillmark.newSession();
  assert.equal(session.paste({ text: 'A\n' }).outcome, 'notice');
  const refused = session.paste({ text: `A,${'1'.repeat(20000)}\n` });
  assert.equal(refused.outcome, 'error');
  assert.match(refused.message, /\.$/);
  session.paste({ text: 'A,0\nB,2\n' });
  assert.equal(session.timerExpired().outcome, 'declined');
  session.editCell(1, 1, 'x');
  assert.deepEqual(session.timerExpired(),
    { outcome: 'failed', message: "'x' は浮動小数点数ではありません." });
  session.dispose();
});

test('texts cross whole: Japanese, NUL, astral characters, megabytes', () => {
  const session = quillmark.newSession();
  session.editCell(0, 1, 'ﾃｽﾄ　東京\0x');
  assert.equal(session.cell(0, 1), 'ﾃｽﾄ　東京\0x');
  session.editCell(0, 2, '😀');
  assert.equal(session.cell(0, 2), '?');
  // Larger than the module's first memory: it has to grow on the way.
  const big = 'あ'.repeat(6_000_000);
  session.setPaneText(big);
  assert.equal(session.paneText(), big);
  session.dispose();
});

test('options go in and come back as they were set', () => {
  const session = quillmark.newSession();
  assert.equal(session.scaleLabelCaption(), 'を _ １個とする');
  assert.deepEqual(session.options(), {
    material: '_', unit: '%', scale: '1', fontName: '', writeNum: true,
    writeUnit: false, asHtml: false, autoScale: true, width: 70, fontSize: 10,
  });
  const changed = {
    material: '■', unit: '円', scale: '2.5\n3', fontName: 'ＭＳ ゴシック',
    writeNum: false, writeUnit: true, asHtml: true, autoScale: false,
    width: -12, fontSize: 14,
  };
  session.setOptions(changed);
  assert.deepEqual(session.options(), changed);
  assert.equal(session.scaleLabelCaption(), 'を ■１個とする');
  assert.equal(session.unitControlsEnabled(), false);
  assert.equal(session.scaleFieldEnabled(), true);
  assert.equal(session.widthFieldEnabled(), false);
  session.setPaneText('A|  x\nB');
  assert.equal(session.copyText(), 'A| &nbspx\r\nB');
  assert.equal(session.undo(), false);
  session.dispose();
});

test('the settings file goes out and in as code page 932 bytes', () => {
  const session = quillmark.newSession();
  session.clear();
  session.editCell(0, 1, 'りんご');
  session.editCell(1, 1, '120');
  session.editCell(0, 50, 'last');
  session.editCell(1, 50, '-3.5');
  session.setOptions({ fontName: 'ＭＳ ゴシック' });
  const written = session.writeSettings();
  assert.ok(written instanceof Uint8Array);
  assert.deepEqual(Buffer.from(written),
    readFileSync(join(source, 'settings/testdata/fresh_save.INI')));

  const loaded = quillmark.newSession();
  loaded.loadSettings(written, 'unused');
  assert.equal(loaded.cell(0, 1), 'りんご');
  assert.equal(loaded.cell(1, 50), '-3.5');
  assert.equal(loaded.options().fontName, 'ＭＳ ゴシック');
  session.dispose();
  loaded.dispose();
});

test('pastes of an offer, a file and a block bring outcome, message and replaced', () => {
  const replacedHead = '次の文字はシフト JIS にないため ? に置き換えました: ';
  const session = quillmark.newSession();
  assert.deepEqual(session.paste({ text: 'A,😀\n' }),
    { outcome: 'done', message: '', replaced: `${replacedHead}😀` });
  assert.deepEqual(
    session.paste({ text: 'x', html: '<table><tr><td>東京<td>5</table>' }),
    { outcome: 'done', message: '', replaced: '' });
  assert.equal(session.cell(0, 1), '東京');

  const shiftJis = Uint8Array.from([0x93, 0x8c, 0x8b, 0x9e, 0x2c, 0x37, 0x0a]);
  assert.equal(session.pasteFile('a.txt', shiftJis).outcome, 'done');
  assert.equal(session.cell(0, 1), '東京');
  assert.equal(session.cell(1, 1), '7');
  assert.deepEqual(session.pasteFile('空.txt', new Uint8Array()),
    { outcome: 'error', message: 'ファイル 空.txt は空です.', replaced: '' });
  assert.equal(session.fileBytesRead, 64 * 1024 * 1024 + 1);
  assert.equal(session.refuseSeveralFiles().outcome, 'error');

  assert.equal(session.fillsCells({ text: '1' }), false);
  assert.equal(session.fillsCells({ text: '1\n2' }), true);
  assert.equal(session.fillsCells({ text: '1', html: '<table><td>1</table>' }), true);
  assert.deepEqual(session.pasteIntoCells(1, 2, { text: '8\n9\n' }),
    { outcome: 'done', message: '', replaced: '' });
  assert.deepEqual([session.cell(1, 1), session.cell(1, 2), session.cell(1, 3)],
    ['7', '8', '9']);

  assert.equal(session.typedNotice('東京'), '');
  assert.equal(session.typedNotice('a€'), `${replacedHead}€`);
  session.dispose();
});

test('the copy gives the pane as text and as HTML', () => {
  const session = quillmark.newSession();
  session.setPaneText('A|  <x>');
  session.setOptions({ asHtml: true });
  assert.equal(session.copyText(), 'A| &nbsp<x>');
  assert.match(session.copyHtml(), /^<pre[^>]*>A\|  &lt;x&gt;<\/pre>$/);
  session.dispose();
});

test('the settings file goes out and in as a text for the browser store', () => {
  const session = quillmark.newSession();
  session.editCell(0, 1, 'りんご');
  const text = session.writeSettingsText('[Other]\r\nkept=1\r\n');
  assert.ok(text.startsWith('[Other]\r\nkept=1\r\n\r\n[Table]\r\n1,0=りんご\r\n'));
  const loaded = quillmark.newSession();
  loaded.loadSettingsText(text, '');
  assert.equal(loaded.cell(0, 1), 'りんご');
  session.dispose();
  loaded.dispose();
});

test('the captions, the timer period and the rows come from the core', () => {
  assert.equal(quillmark.timerInterval, 2000);
  assert.equal(quillmark.dataRows, 50);
  assert.equal(quillmark.captions.writeNum, '数値も記入');
  assert.equal(quillmark.captions.autoScaleAndWidth,
    'メーラーの折り返し幅に合わせる（自動）　　幅（半角文字数）：');
});
