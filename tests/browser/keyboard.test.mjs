// The page by the keyboard alone, under a person's keys (xdotool): the grid
// is one stop in the Tab order, left with Esc then Tab; every other control
// is at most 3 keys from it or has an access key, which works in the
// engine; each control is named by its own caption and each cell by its
// column and row; axe-core finds no WCAG 2.1 A or AA violation.
import assert from 'node:assert/strict';
import {
  accessibilityViolations, accessibleNames, engineTest, focusedId, isChecked,
} from './harness.mjs';

// The keys that press an access key, by engine.
const accessKeyModifiers = { chromium: 'Alt', firefox: 'Alt+Shift', webkit: 'Alt' };

// The page's Tab order after the grid, the scale field disabled (automatic
// scale) and the radio buttons one stop, the selected one's.
const tabOrderAfterGrid = ['paste', 'material', 'copy', 'writeNum', 'auto', 'help', 'output',
  'clear', 'writeUnit', 'unit', 'asHtml', 'width', 'saveIni', 'openIni'];

// Presses Tab until the focus leaves the page or comes back to the grid, as
// in WebKit's MiniBrowser, which has no bar to take it; the ids focused on
// the way.
async function tabStops(page) {
  const stops = [];
  for (let presses = 0; presses < 40; ++presses) {
    await page.realPress('Tab');
    const id = await page.evaluate(() => (document.activeElement === document.body ||
        !document.hasFocus() || document.activeElement.closest('#grid') ? null
      : document.activeElement.id || document.activeElement.tagName));
    if (id === null) break;
    stops.push(id);
  }
  return stops;
}

engineTest('the grid is one Tab stop, left with Esc then Tab; every control has an access key or is 3 keys from the grid',
    async browser => {
  const page = await browser.open();
  assert.equal(await focusedId(page), 'label-1');
  // The keys go to the page once a click put the window's focus there: a
  // browser driven from outside may keep its own bar focused.
  await page.realClick('#label-1');
  await page.realPress('Tab', 'Tab', 'Shift+Tab');
  assert.equal(await focusedId(page), 'value-1', 'Tab and Shift+Tab in the grid');

  await page.realPress('Escape');
  const stops = await tabStops(page);
  assert.deepEqual(stops, tabOrderAfterGrid, 'the Tab stops after Esc in the grid');
  // Back into the grid: its current cell, the one stop it has.
  await page.realClick('#material');
  await page.realPress('Shift+Tab', 'Shift+Tab');
  assert.equal(await focusedId(page), 'value-1', 'Shift+Tab back into the grid');

  const controls = await page.evaluate(() => [...document.querySelectorAll(
      '#window button, #window input:not([hidden]), #window textarea')]
      .filter(element => !element.closest('#grid'))
      .map(({ id, accessKey }) => ({ id, accessKey })));
  // Esc, Tab: the paste button; Esc, Tab, Tab: the material.
  const withinThreeKeys = tabOrderAfterGrid.slice(0, 2);
  assert.deepEqual(controls.filter(c => !c.accessKey && !withinThreeKeys.includes(c.id))
      .map(c => c.id), [], 'controls without an access key more than 3 keys from the grid');
  const keys = controls.map(c => c.accessKey).filter(Boolean);
  assert.equal(new Set(keys).size, keys.length, `access keys used twice: ${keys}`);

  // Each field's access key in this engine focuses it; a check box's and a
  // radio button's click it too. The buttons' keys run their commands.
  const modifier = accessKeyModifiers[browser.engine];
  const fields = ['material', 'unit', 'width', 'output'];
  for (const { id, accessKey } of controls.filter(c => fields.includes(c.id))) {
    await page.realPress(`${modifier}+${accessKey}`);
    assert.equal(await focusedId(page), id, `${modifier}+${accessKey}`);
  }
  const key = id => controls.find(c => c.id === id).accessKey;
  await page.realPress(`${modifier}+${key('writeNum')}`);
  assert.equal(await isChecked(page, '#writeNum'), false, 'the number\'s box by its key');
  await page.realPress(`${modifier}+${key('manual')}`);
  assert.equal(await isChecked(page, '#manual'), true, 'the manual scale by its key');
  await page.realPress(`${modifier}+${key('scale')}`);
  assert.equal(await focusedId(page), 'scale', 'the scale field by its key');
});

// What a control's name reads: its caption, the access key after it.
const names = {
  'label-1': '1 行目のラベル',
  'value-50': '50 行目の数値',
  paste: '貼り付け(P)',
  material: '棒の素材となる文字（半角）(M)：',
  scale: 'を _ １個とする(K)',
  // Read with the scale field after it, as the window's sentence.
  manual: '1 を _ １個とする(K)',
  copy: 'クリップボードへ出力(O)',
  writeNum: '数値も記入(N)',
  auto: 'メーラーの折り返し幅に合わせる（自動）(A)',
  help: 'ヘルプ(H)',
  // The pane and the unit's field have no caption in the window.
  output: '出力',
  unit: '単位',
  clear: 'クリア(C)',
  writeUnit: '単位も記入(U)',
  asHtml: 'HTML形式でクリップボード出力(T)',
  width: '幅（半角文字数）(W)：',
  saveIni: '設定を保存(S)',
  openIni: '設定を開く(L)',
};

engineTest('each control is named by its own caption, each cell by its column and row, and axe-core finds no WCAG 2.1 A or AA violation',
    async browser => {
  const page = await browser.open();
  const found = await accessibleNames(page, Object.keys(names).map(id => `#${id}`).join(','));
  assert.deepEqual(found, names);
  assert.deepEqual(await accessibilityViolations(page), []);
  // With a chart, a notice and the manual scale's controls enabled too.
  await page.realClick('#manual');
  await page.realClick('#value-1');
  await page.realType('x');
  await page.waitFor(() => document.getElementById('notice').innerText !== '', null,
      { timeout: 6000, what: 'the notice' });
  assert.deepEqual(await accessibilityViolations(page), []);
});
