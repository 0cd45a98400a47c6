// A real Japanese input method in each engine: fcitx5 with Mozc under
// Xvfb, and a person's keys. "toukyou" is composed as kana in a plain text
// field, Space converts it and Enter commits it: the field then holds
// exactly 東京, and the engine told the field of the composition. The same
// in a cell of the page, and the compositions of engines that no input
// method here stands in for, played into cells.
import assert from 'node:assert/strict';
import {
  assertDrawnAfterLastKey, engineTest, focusedId, focusedText, nativeChart, output, typeInto,
  value, waitForOutput, watchKeyUps,
} from './harness.mjs';
import { compositionSequences, dispatchComposition } from './input_method.mjs';

const fieldUrl = new URL('text_field.html', import.meta.url).href;
const fieldValue = () => document.getElementById('field').value;

engineTest('a real input method composes, converts and commits 東京 into a text field',
    async browser => {
  const { tab, inputMethod } = browser;
  await tab.goto(fieldUrl);
  // A real click: the field has the window's focus, and its input method.
  await tab.realClick('#field');

  await inputMethod.typeKana('toukyou');
  await tab.waitFor(() => document.getElementById('field').value === 'とうきょう', null,
      { what: 'the kana in the field' });
  await inputMethod.convert();
  await tab.waitFor(() => document.getElementById('field').value === '東京', null,
      { what: 'the conversion in the field' });
  await inputMethod.commit();
  await tab.waitFor(() => window.events.some(e => e.type === 'compositionend'), null,
      { what: 'the end of the composition' });
  assert.equal(await tab.evaluate(fieldValue), '東京', 'the field after Enter');
  const events = await tab.evaluate(() => window.events);
  const ends = events.filter(e => e.type === 'compositionend');
  assert.deepEqual(ends.map(e => e.data), ['東京'], 'the composition ended with');
}, { inputMethod: true });

// Safari on a Mac, which no input method here stands in for (WebKitGTK
// sends no keydown after the composition ends): its events played into the
// same field reach the page as Safari sends them, the Enter that committed
// the conversion a keydown with keyCode 229 after compositionend.
engineTest('Safari\'s composition events, dispatched, reach a text field as Safari sends them',
    async browser => {
  const { tab } = browser;
  await tab.goto(fieldUrl);
  await dispatchComposition(tab, '#field', compositionSequences.safari,
      { kana: 'とうきょう', converted: '東京' });
  assert.equal(await tab.evaluate(fieldValue), '東京', 'the field');
  const events = await tab.evaluate(() => window.events);
  const end = events.findIndex(e => e.type === 'compositionend');
  // What a field does not have comes back as undefined or null by engine.
  const shown = event => Object.fromEntries(['type', 'key', 'keyCode', 'isComposing', 'data']
      .map(name => [name, event[name] ?? null]));
  assert.deepEqual(events.slice(end).map(shown), [
    { type: 'compositionend', key: null, keyCode: null, isComposing: null, data: '東京' },
    { type: 'keydown', key: 'Enter', keyCode: 229, isComposing: false, data: null },
    { type: 'keyup', key: 'Enter', keyCode: 13, isComposing: false, data: null },
  ], 'the events from the end of the composition on');
});

// Japanese typed into a cell through the real input method, its first key
// straight into the cell: while the conversion is open no key is the
// grid's and no tick draws the half-typed text; the Enter that commits it
// only commits it, the chart 2 s after it shows 東京, and the next Enter
// moves to the next row.
engineTest('a label typed through a real input method is drawn once committed, and its Enter only commits it',
    async browser => {
  const page = await browser.open();
  const { inputMethod } = browser;
  await page.realClick('#value-1');
  await inputMethod.off();
  await page.realType('12');
  await inputMethod.on();
  const before = nativeChart([['', '12']]).text;
  await waitForOutput(page, before);

  await watchKeyUps(page);
  // The commit counts as a key: Chromium sends no release of the Enter
  // that commits.
  await page.evaluate(() => document.addEventListener('compositionend', () => {
    window.lastKeyUp = performance.now();
  }, { capture: true }));
  await page.realClick('#label-1');
  await inputMethod.typeKana('toukyou');
  await inputMethod.convert();
  await page.realPress('Down', 'Up');
  await page.waitFor(() => performance.getEntriesByName('quillmark-tick').at(-1)?.startTime >
      window.lastKeyUp, null, { timeout: 5000, what: 'a tick after the last key' });
  assert.equal(await output(page), before, 'the chart while the conversion is open');
  const { id, value: shown } = await focusedText(page);
  assert.deepEqual({ id, shown }, { id: 'label-1', shown: '東京' },
      'the cell while the conversion is open');

  await inputMethod.commit();
  await waitForOutput(page, nativeChart([['東京', '12']]).text);
  await assertDrawnAfterLastKey(page);
  assert.equal(await focusedId(page), 'label-1', 'after the Enter that committed');
  await page.realPress('Enter');
  assert.equal(await focusedId(page), 'label-2', 'after the next Enter');
}, { inputMethod: true });

// The compositions no input method here sends, played into cells: Safari's,
// whose Enter that commits comes after the end with keyCode 229, and one
// that names its keys (the arrows, Tab, Ctrl+Z, Enter) while composing.
// Neither moves the focus nor undoes; each cell keeps the committed text,
// drawn 2 s after the last key; the next Enter moves.
engineTest('Safari\'s composition and one with named keys leave the focus and the text in the cell',
    async browser => {
  const page = await browser.open();
  await typeInto(page, 'value-1', '12');
  const compositions = [
    ['label-1', compositionSequences.safari, 'とうきょう', '東京', 'label-2'],
    ['label-2', compositionSequences.namedKeys, 'おおさか', '大阪', 'label-3'],
  ];
  for (const [id, sequence, kana, converted, next] of compositions) {
    await watchKeyUps(page);
    await dispatchComposition(page, `#${id}`, sequence, { kana, converted });
    assert.equal(await focusedId(page), id, `${id}: the focus after the composition`);
    assert.equal(await value(page, `#${id}`), converted, `${id}: the cell`);
    await page.press('Enter');
    assert.equal(await focusedId(page), next, `${id}: the next Enter`);
  }
  await waitForOutput(page, nativeChart([['東京', '12'], ['大阪', '0']]).text);
});
