// A real Japanese input method in each engine: fcitx5 with Mozc under
// Xvfb, and a person's keys. "toukyou" is composed as kana in a plain text
// field, Space converts it and Enter commits it: the field then holds
// exactly 東京, and the engine told the field of the composition.
import assert from 'node:assert/strict';
import { engineTest } from './harness.mjs';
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
