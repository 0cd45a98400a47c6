// One layout in every engine, measured from the elements' rectangles: no
// control or caption overlaps another at any FontSize of the settings
// file, nor at 200 % zoom; the chart is aligned on screen, every line of
// the pane exactly its columns times a whole half-width advance, a
// full-width character exactly two; and the pane shows a chart of the
// default width with its number and unit, and the wrap line, without a
// sideways scroll.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  engineTest, nativeChart, overlaps, paneLines, rects, toCp932, typeInto, typeRows,
  waitForOutput,
} from './harness.mjs';

// Every control and every caption of the page; the grid's cells lie inside
// its box, and are not counted apart.
const controlsAndCaptions = '#gridBox, #window button, #window input:not([hidden], #grid input), ' +
  '#window textarea, [data-caption], #scaleLabel, #notice';

// Full-width labels, a negative value, a decimal.
const table = [['東京', '12'], ['大阪府', '-7'], ['Kobe', '3.5'], ['名古屋', '25']];

// The settings file of `table` with the pane's font size `points`, as the
// desktop writes it (code page 932, CR LF).
function settingsWith(points) {
  const rows = table.flatMap(([label, cell], i) => [`${i + 1},0=${label}`, `${i + 1},1=${cell}`]);
  return toCp932(['[Table]', ...rows, '[Setting]', `FontSize=${points}`, ''].join('\r\n'));
}

// A size in points at 96 pixels to the inch, to the nearest even pixel
// size: a half-width character is then a whole number of pixels.
const evenPixels = points => 2 * Math.round(points * 2 / 3);

// Opens the settings file of `table` at each FontSize in turn, and runs
// `check(points)` once the page shows it.
async function atEveryFontSize(page, check) {
  const folder = mkdtempSync(path.join(tmpdir(), 'quillmark-sizes-'));
  const chart = nativeChart(table);
  try {
    for (const points of [6, 9, 10, 11, 12, 16, 24, 36, 72]) {
      const file = path.join(folder, `size${points}.INI`);
      writeFileSync(file, settingsWith(points));
      await page.chooseFile('#openIni', file);
      await waitForOutput(page, chart.text);
      await page.waitFor(size => getComputedStyle(document.getElementById('output')).fontSize ===
          size, `${evenPixels(points)}px`, { what: `the pane at FontSize ${points}` });
      await check(points, chart);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

engineTest('at every FontSize and at 200 % zoom no control overlaps another', async browser => {
  const page = await browser.open();
  await atEveryFontSize(page, async points => {
    assert.deepEqual(overlaps(await rects(page, controlsAndCaptions)), [], `FontSize ${points}`);
  });

  // A person's zoom: Ctrl and = until the page's pixels are at least twice
  // the screen's. WebKit keeps devicePixelRatio at 1 and narrows the
  // viewport instead.
  const width = await page.evaluate(() => innerWidth);
  const zoom = () => page.evaluate(w => Math.max(devicePixelRatio, w / innerWidth), width);
  for (let presses = 0; presses < 10 && await zoom() < 1.98; ++presses) {
    await page.realPress('Control+equal');
    await page.waitFor(() => true);
  }
  assert.ok(await zoom() >= 1.98, `the zoom: ${await zoom()}`);
  assert.deepEqual(overlaps(await rects(page, controlsAndCaptions)), [], 'at 200 % zoom');
});

engineTest('at every FontSize each pane line is its columns of whole half-width advances, a full-width character two',
    async browser => {
  const page = await browser.open();
  await atEveryFontSize(page, async (points, chart) => {
    const measured = await paneLines(page);
    const what = `FontSize ${points}`;
    assert.equal(measured.halfWidth, evenPixels(points) / 2, `${what}: the half-width advance`);
    assert.equal(measured.fullWidth, 2 * measured.halfWidth, `${what}: the full-width advance`);
    assert.deepEqual(measured.lines.map(line => line.width),
        chart.columns.map(columns => columns * measured.halfWidth), `${what}: the lines`);
  });
});

engineTest('the pane shows a chart of the default width with its number and unit, and the wrap line, without a sideways scroll',
    async browser => {
  const page = await browser.open();
  // Numbers and a unit of 12 columns after a bar: " -1234567.5%".
  const wide = [['東京', '-1234567.5'], ['大阪', '1234567.5']];
  await typeRows(page, wide);
  await page.click('#writeUnit');
  const chart = nativeChart(wide, ['--with-unit']);
  await waitForOutput(page, chart.text);
  const pane = () => page.evaluate(() => {
    const element = document.getElementById('output');
    const style = getComputedStyle(element);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    return {
      shown: element.clientWidth - padding,
      scrolls: element.scrollWidth > element.clientWidth,
    };
  });
  // The wrap line stands after the width's 70 columns, inside the 82.
  const { halfWidth } = await paneLines(page);
  const { shown, scrolls } = await pane();
  assert.ok(shown >= (70 + 12) * halfWidth,
      `the pane shows ${(shown / halfWidth).toFixed(1)} columns`);
  assert.equal(scrolls, false, 'a sideways scroll for a chart of 70 columns');

  await typeInto(page, 'width', '100');
  await typeInto(page, 'material', '*');
  await waitForOutput(page, nativeChart(wide, ['--with-unit', '--width', '100',
    '--material', '*']).text);
  assert.equal((await pane()).scrolls, true, 'a chart of 100 columns scrolls');
});
