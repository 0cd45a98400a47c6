// The page's speed and size in Chromium (or the one engine QUILLMARK_ENGINES
// names), opened from file:// as a user opens the offline page: the first chart after opening with a kept
// 50-row table (navigation start to the "quillmark-first-chart" mark), the
// redraw of that table at a tick (the "quillmark-redraw" measure), and the
// bytes of the site without its font, and of the font. Then, in Chromium,
// the first view served over a slow network (first_view.mjs): the bytes
// fetched and the time to the first chart drawn in the pane's font, cold
// and warm. Prints the figures beside their targets and ends with status 1
// when one is missed; a time's target is held against its median, since
// the machine's other work makes single runs spread.
//
// Usage: node bench/web_page.mjs   (QUILLMARK_SITE: another built site)
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { firstViews, keptTable, network } from './first_view.mjs';
import {
  offerOnClipboard, openComposer, reload, rowCount, siteDir, waitForAnyOutput, withBrowser,
} from '../tests/browser/harness.mjs';

const runs = 9;
const slowRuns = 3;
const targets = {
  firstChartMs: 300, redrawMs: 5, siteBytes: 400 * 1000,
  slowBytes: 400 * 1000, slowColdMs: 2500,
};

function bytesUnder(folder, skip = null) {
  let total = 0;
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (file === skip) continue;
    total += entry.isDirectory() ? bytesUnder(file, skip) : statSync(file).size;
  }
  return total;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const summary = values =>
  `median ${median(values).toFixed(2)} ms, max ${Math.max(...values).toFixed(2)} ms ` +
  `(${values.length} runs)`;

// A full table: Japanese and ASCII labels, negative and decimal values.
const fullTable = Array.from({ length: rowCount }, (_, i) =>
  `${i % 3 ? `都市${i + 1}` : `City ${i + 1}`}\t${((i * 37) % 101 - 50) * 1.25}\r\n`).join('');

// Pastes the full table and waits for its chart, which the page then keeps.
async function keepFullTable(browser, page) {
  const composer = await openComposer(browser);
  await offerOnClipboard(composer, { 'text/plain': fullTable });
  await composer.close();
  await page.bringToFront();
  await page.click('#label-1');
  await page.press('Control+V');
  await waitForAnyOutput(page);
}

// Each run: a new value in row 1, then the tick 2 s later; its measure.
async function redrawTimes(page) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const before = await page.evaluate(
        () => performance.getEntriesByName('quillmark-redraw').length);
    await page.click('#value-1');
    await page.press('Control+A');
    await page.type(String(100 + run));
    await page.waitFor(count =>
      performance.getEntriesByName('quillmark-redraw').length > count, before,
    { timeout: 6000, what: 'a redraw' });
    times.push(await page.evaluate(
        () => performance.getEntriesByName('quillmark-redraw').at(-1).duration));
  }
  return times;
}

// Each run: a reload, then the first chart's mark from navigation start.
async function firstChartTimes(page) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    await reload(page);
    await page.waitFor(
        () => performance.getEntriesByName('quillmark-first-chart').length > 0,
        null, { timeout: 6000, what: 'the first chart' });
    times.push(await page.evaluate(
        () => performance.getEntriesByName('quillmark-first-chart')[0].startTime));
  }
  return times;
}

let firstChart;
let redraw;
await withBrowser(process.env.QUILLMARK_ENGINES || 'chromium', async browser => {
  const page = await browser.open();
  await keepFullTable(browser, page);
  redraw = await redrawTimes(page);
  firstChart = await firstChartTimes(page);
});
const fontDir = path.join(siteDir, 'font');
const siteBytes = bytesUnder(siteDir, fontDir);
let fontBytes = 0;
try {
  fontBytes = bytesUnder(fontDir);
} catch {}
const slow = await firstViews(siteDir, slowRuns);
const bytesFetched = visits => `${median(visits.map(visit => visit.bytes)).toLocaleString('en')} bytes ` +
  `in ${median(visits.map(visit => visit.requests))} requests`;
const slowCold = slow.map(run => run.cold);
const slowWarm = slow.map(run => run.warm);
const over = `${network.downloadKbps / 1000} Mbit/s, ${network.latencyMs} ms`;

const rows = [
  ['first chart after opening', summary(firstChart), `<= ${targets.firstChartMs} ms`,
   median(firstChart) <= targets.firstChartMs],
  ['redraw of 50 rows at a tick', summary(redraw), `<= ${targets.redrawMs} ms`,
   median(redraw) <= targets.redrawMs],
  ['site without its font', `${siteBytes.toLocaleString('en')} bytes`,
   `<= ${targets.siteBytes.toLocaleString('en')} bytes`, siteBytes <= targets.siteBytes],
  ['font', `${fontBytes.toLocaleString('en')} bytes`, '-', true],
  [`first view, ${keptTable.length} rows kept, cold`, bytesFetched(slowCold),
   `<= ${targets.slowBytes.toLocaleString('en')} bytes`,
   median(slowCold.map(visit => visit.bytes)) <= targets.slowBytes],
  [`  its first chart, ${over}`, summary(slowCold.map(visit => visit.ms)),
   `<= ${targets.slowColdMs} ms`, median(slowCold.map(visit => visit.ms)) <= targets.slowColdMs],
  ['  the same, warm', bytesFetched(slowWarm), '-', true],
  [`  its first chart, ${over}`, summary(slowWarm.map(visit => visit.ms)), '-', true],
];
for (const [what, figure, target, met] of rows) {
  console.log(`${what.padEnd(40)} ${figure.padEnd(44)} ${target.padEnd(20)} ${met ? 'ok' : 'MISSED'}`);
}
process.exitCode = rows.every(row => row[3]) ? 0 : 1;
