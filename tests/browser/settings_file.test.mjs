// The settings file between the page and the desktop program: the file the
// page saves (quillmark.INI, code page 932, CR LF) is the one the window
// reads beside a portable copy of the program: the window draws from it the
// page's chart and copies the page's very flavours. The file the window
// then writes opens in the page with its table and options, and the page
// saves it again unchanged.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import {
  buildDir, engineTest, fromCp932, isChecked, nativeChart, openComposer,
  pasteIntoComposer, tableText, toCp932, typeInto, typeRows, value, waitForGrid,
  waitForOutput,
} from './harness.mjs';

const desktopScript = fileURLToPath(new URL('desktop_settings.sh', import.meta.url));

async function saveSettings(page) {
  const { name, bytes } = await page.download(() => page.click('#saveIni'));
  assert.equal(name, 'quillmark.INI');
  return bytes;
}

// Opens the settings file `file` through the page's open control.
const openSettings = (page, file) => page.chooseFile('#openIni', file);

// What of a copied text/html each engine puts on the clipboard as the page
// gave it. Firefox writes a charset header of its own before it. WebKit
// writes the HTML anew, as Safari does, with the computed style of each
// element: the text of the chart's <pre> and its fonts must be the
// window's.
const htmlAsWritten = {
  chromium: html => html,
  firefox: html => html.replace(/^<meta http-equiv="content-type" content="text\/html; charset=utf-8">/, ''),
  webkit: html => {
    const pre = html.replaceAll('&quot;', '\'').match(/<pre\b[^>]*>([^]*)<\/pre>/);
    const fonts = pre?.[0].match(/font-family:\s*([^;"]+)/)?.[1];
    return { text: pre?.[1].replaceAll('\r\n', '\n'), fonts: fonts?.replaceAll('\'', '').trim() };
  },
};

// The file is code page 932 with CR LF after every line.
function assertSettingsFile(bytes, what) {
  const text = fromCp932(bytes);
  assert.ok(toCp932(text).equals(bytes), `${what}: not code page 932`);
  assert.match(text, /^\[Table\]\r\n/, `${what}: no [Table] first`);
  assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text) && !/\r(?!\n)/.test(text),
      `${what}: not CR LF`);
}

engineTest('a settings file saved by the page loads in the window, and the window\'s in the page',
    async browser => {
  const folder = mkdtempSync(path.join(tmpdir(), 'quillmark-portable-'));
  try {
    await pageAndWindow(browser, folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

async function pageAndWindow(browser, folder) {
  const page = await browser.open();
  const composer = await openComposer(browser);
  const table = [['東京', '12'], ['大阪', '-7'], ['R&D <b>', '3.5']];
  await typeRows(page, table);
  await typeInto(page, 'width', '50');
  await typeInto(page, 'unit', '円');
  await page.click('#writeUnit');
  await typeInto(page, 'material', '*');
  const options = ['--material', '*', '--with-unit', '--unit', '円', '--width', '50'];
  const chart = nativeChart(table, options);
  await waitForOutput(page, chart.text);
  await page.click('#copy');
  const pageCopy = await pasteIntoComposer(composer, chart);
  await page.bringToFront();
  const saved = await saveSettings(page);
  assertSettingsFile(saved, 'the page\'s file');

  writeFileSync(path.join(folder, 'quillmark.INI'), saved);
  const table2 = [['Kobe', '4'], ['仙台', '-2.5'], ['Sapporo', '7']];
  await promisify(execFile)('bash', [desktopScript, buildDir, folder, tableText(table2)],
      { timeout: 90000 });
  // The window drew the page's chart, with the page's options.
  const copied = readFileSync(path.join(folder, 'copied.txt'), 'utf8');
  assert.equal(copied, chart.lines.join('\n'), 'the window\'s copy of the loaded chart');
  assert.equal(pageCopy.clipboard.plain, copied, 'the page\'s text/plain against the window\'s');
  const windowHtml = readFileSync(path.join(folder, 'copied.html'), 'utf8');
  const asWritten = htmlAsWritten[browser.engine];
  assert.deepEqual(asWritten(pageCopy.clipboard.html), asWritten(windowHtml),
      'the page\'s text/html against the window\'s');

  const written = readFileSync(path.join(folder, 'quillmark.INI'));
  assertSettingsFile(written, 'the window\'s file');
  assert.ok(table2.flat().every(cell => fromCp932(written).includes(cell)),
      'the window\'s file holds the table pasted into the window');
  await openSettings(page, path.join(folder, 'quillmark.INI'));
  await waitForGrid(page, table2);
  assert.equal(await value(page, '#material'), '*');
  assert.equal(await value(page, '#unit'), '円');
  assert.equal(await value(page, '#width'), '50');
  assert.ok(await isChecked(page, '#writeUnit'), 'the unit is written');
  await waitForOutput(page, nativeChart(table2, options).text);
  assert.ok((await saveSettings(page)).equals(written),
      'the page saves the window\'s file as it opened it');
}
