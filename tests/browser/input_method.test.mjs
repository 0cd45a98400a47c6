// A real Japanese input method in each engine: fcitx5 with Mozc under
// Xvfb, and a person's keys. "toukyou" is composed as kana in a plain text
// field, Space converts it and Enter commits it: the field then holds
// exactly 東京, and the engine told the field of the composition.
import assert from 'node:assert/strict';
import { engineTest } from './harness.mjs';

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
