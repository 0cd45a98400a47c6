// The site served over HTTP by a plain static server, as a user may put it
// on a web server of their own: the page loads its module and draws the
// chart there too, in the pane font's own half-widths, fetches only the
// slices of that font whose characters the pane shows, and asks that server
// for nothing it does not hold and nothing of any other origin.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after } from 'node:test';
import {
  engineTest, nativeChart, paneLines, siteDir, typeRows, waitForOutput,
} from './harness.mjs';
import { serveFolder } from './static_server.mjs';

// The pane font's slices as its stylesheet declares them: [{ file, holds }],
// holds telling whether a character is in the slice's unicode-range.
function fontSlices() {
  const css = readFileSync(path.join(siteDir, 'font', 'font.css'), 'utf8');
  return [...css.matchAll(/url\("([^"]+)"\)[^}]*unicode-range:\s*([^;]+);/g)]
      .map(([, file, ranges]) => {
        const spans = ranges.split(',').map(range => {
          const [first, last = first] = range.trim().slice(2).split('-');
          return [parseInt(first, 16), parseInt(last, 16)];
        });
        const holds = c => spans.some(([first, last]) =>
          first <= c.codePointAt(0) && c.codePointAt(0) <= last);
        return { file, holds };
      });
}

// One server for the file's tests, one for each engine. While `fontGate` is
// set, the font's slices are answered only once it resolves.
const missing = [];
let fontGate = null;
const server = await serveFolder(siteDir,
    { missing, hold: file => (file.endsWith('.woff2') ? fontGate : null) });
after(() => server.close());

const transparent = 'rgba(0, 0, 0, 0)';
async function waitForPaneColor(page, wanted, what) {
  for (const deadline = Date.now() + 6000; ;) {
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById('output')).color);
    if (wanted(shown)) return;
    assert.ok(Date.now() < deadline, `waited for ${what}; the pane's text is ${shown}`);
  }
}

// Half-width kana, kanji among the most used and rare ones, kana.
const table = [['東京', '12'], ['大阪の店', '-7'], ['ｶﾅ薔薇', '3.5']];

// Types `table` into the page; resolves to its chart once the page shows it
// and has the fonts it needs.
async function drawTable(page) {
  await typeRows(page, table);
  const chart = nativeChart(table);
  await waitForOutput(page, chart.text);
  await page.evaluate(async () => {
    await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
    await document.fonts.ready;
  });
  return chart;
}

engineTest('served by a static HTTP server the page works, fetches the font slices it shows' +
    ' and asks only that server', async browser => {
  missing.length = 0;
  const page = await browser.open(`${server.origin}/`);
  const chart = await drawTable(page);
  const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
      .map(entry => entry.name).filter(name => name.endsWith('.woff2'))
      .map(name => name.split('/').pop()));
  const shown = [...new Set(chart.text.replaceAll('\n', ''))];
  const needed = fontSlices().filter(slice => shown.some(slice.holds)).map(slice => slice.file);
  assert.deepEqual([...new Set(fetched)].sort(), needed.sort(), 'the slices fetched');
  assert.deepEqual(missing, [], 'asked the server for files it does not have');

  // The help: its icon is its own, as the page's is, and its contents
  // stand in two columns, no item running into the other column's numbers.
  await page.goto(`${server.origin}/help.html`);
  assert.match(await page.evaluate(() => document.querySelector('link[rel~=icon]')?.href ?? ''),
      /^data:/, 'the help\'s icon');
  const contents = await page.evaluate(() => {
    const items = [...document.querySelectorAll('nav li')];
    const probe = document.createElement('span');
    probe.textContent = `${items.length}.`;
    items[0].append(probe);
    const number = probe.getBoundingClientRect().width;
    probe.remove();
    return items.map(item => {
      const range = document.createRange();
      range.selectNodeContents(item);
      const text = [...range.getClientRects()];
      const box = item.getBoundingClientRect();
      return {
        left: box.left, right: box.right, number,
        textLeft: Math.min(...text.map(r => r.left)), textRight: Math.max(...text.map(r => r.right)),
      };
    });
  });
  const columns = [...new Set(contents.map(item => item.left))].sort((a, b) => a - b);
  assert.equal(columns.length, 2, 'the columns of the contents');
  for (const [index, item] of contents.entries()) {
    const what = `item ${index + 1} of the contents`;
    assert.ok(item.textLeft >= item.left && item.textRight <= item.right,
        `${what} runs out of its column: ${JSON.stringify(item)}`);
    // The second column's numbers stand in the gap before it.
    if (item.left === columns[0]) {
      assert.ok(item.textRight + item.number <= columns[1], `${what} runs into the numbers`);
    }
  }
  assert.deepEqual(missing, [], 'asked the server for files it does not have');
}, { allowedOrigins: [server.origin] });

engineTest('served over HTTP the pane\'s lines are as wide as their code page 932 bytes' +
    ' though their characters come from several slices', async browser => {
  const page = await browser.open(`${server.origin}/`);
  const chart = await drawTable(page);
  // Engines lay text out in 1/64 px or so: a line's width is its columns
  // times the half-width measured, give or take a little.
  const measured = await paneLines(page);
  const { halfWidth } = measured;
  const near = (width, expected) => Math.abs(width - expected) <= 0.05 + expected / 400;
  assert.ok(near(measured.fullWidth, 2 * halfWidth),
      `a full-width is ${measured.fullWidth} px, a half-width ${halfWidth} px`);
  measured.lines.forEach((line, i) => assert.ok(near(line.width, chart.columns[i] * halfWidth),
      `line ${i + 1} is ${line.width} px, not ${chart.columns[i]} half-widths`));
}, { allowedOrigins: [server.origin] });

// Past the browsers' block period a loading slice's characters would be
// drawn in a fallback font of other widths: the pane holds its text out of
// sight until the slice is there, however long that takes.
engineTest('while a slice of its font loads the pane shows no text', async browser => {
  const page = await browser.open(`${server.origin}/`);
  await waitForPaneColor(page, shown => shown !== transparent, 'the pane to show its text');
  let release;
  fontGate = new Promise(resolve => { release = resolve; });
  const table = [['東京', '1']];
  try {
    await typeRows(page, table);
    await waitForOutput(page, nativeChart(table).text);
    await page.waitFor(() => document.fonts.status === 'loading', null,
        { timeout: 6000, what: 'a slice to be loading' });
    await waitForPaneColor(page, shown => shown === transparent, 'the pane to hide its text');
    assert.equal(await page.evaluate(() => document.fonts.status), 'loading',
        'the slice is still held');
  } finally {
    release();
    fontGate = null;
  }
  await page.waitFor(() => document.fonts.status === 'loaded', null,
      { timeout: 6000, what: 'the slices to be loaded' });
  await waitForPaneColor(page, shown => shown !== transparent, 'the pane to show its text');
}, { allowedOrigins: [server.origin] });
