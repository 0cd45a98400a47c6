// What the browser tests of the page share: Debian's Chromium driven by
// playwright-core, the page opened from the built site, a watch on every
// request, console message and dialog it makes, the clipboard as a user
// fills it (a copy in another tab), and the native quillmark-chart the page
// is held against. It never changes the page, its store or the programs
// under test.
//
// playwright-core rather than chromium-driver: it speaks Chromium's own
// protocol to the browser we have, grants clipboard permissions, captures
// downloads, requests and console messages, and needs no second binary
// matched to the browser's version.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const repo = fileURLToPath(new URL('../..', import.meta.url));
// QUILLMARK_BUILD and QUILLMARK_SITE point the tests at other builds; the
// Makefile's defaults are these.
export const buildDir = path.resolve(repo, process.env.QUILLMARK_BUILD ?? 'build');
export const siteDir =
    path.resolve(repo, process.env.QUILLMARK_SITE ?? 'build-web/site');
export const pageUrl = pathToFileURL(path.join(siteDir, 'index.html')).href;
const composerUrl = new URL('composer.html', import.meta.url).href;

// The driver comes from the page's own lock file (web/package.json).
const { chromium } =
    createRequire(path.join(repo, 'web/package.json'))('playwright-core');

export const chromiumPath = '/usr/bin/chromium';
// Nothing of Chromium's own reaches the network either, so a request the
// watch sees is the page's.
export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic',
];

// The grid's rows.
export const rowCount = 50;

// Each test's limit: a page that never answers fails the test instead of
// holding up `make test`.
export const limits = { timeout: 120000 };

// Runs `use` on a fresh browser with a profile of its own, which goes with
// it, also when `use` fails. Every page it opens is watched: a request that
// leaves file:, data: and blob: (or the origins in `allowedOrigins`, for a
// page served over HTTP), a console error, an uncaught exception and a
// dialog box are problems, and the test fails on them once `use` is done.
export async function withBrowser(use, { allowedOrigins = [] } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'quillmark-browser-'));
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true,
      args: chromiumArgs,
      acceptDownloads: true,
      permissions: ['clipboard-read', 'clipboard-write'],
      viewport: { width: 1280, height: 900 },
    });
    const problems = watch(context, allowedOrigins);
    try {
      await use(browserOf(context));
    } finally {
      await context.close();
    }
    assert.deepEqual(problems, [], 'the page made requests, errors or dialogs');
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

function watch(context, allowedOrigins) {
  const problems = [];
  const allowed = url =>
    /^(file|data|blob):/.test(url) ||
    allowedOrigins.some(origin => url.startsWith(`${origin}/`));
  context.on('request', request => {
    if (!allowed(request.url())) problems.push(`request of ${request.url()}`);
  });
  const watchPage = page => {
    page.on('console', message => {
      if (message.type() === 'error') {
        problems.push(`console error on ${page.url()}: ${message.text()}`);
      }
    });
    page.on('pageerror', error => problems.push(`uncaught on ${page.url()}: ${error}`));
    page.on('websocket', socket => problems.push(`web socket to ${socket.url()}`));
    page.on('dialog', dialog => {
      problems.push(`a ${dialog.type()} dialog: ${dialog.message()}`);
      dialog.dismiss().catch(() => {});
    });
  };
  context.pages().forEach(watchPage);
  context.on('page', watchPage);
  return problems;
}

function browserOf(context) {
  return {
    context,
    // The page at `url` in the browser's first tab, wired.
    async open(url = pageUrl) {
      const page = context.pages()[0] ?? await context.newPage();
      await page.goto(url);
      await waitUntilReady(page);
      return page;
    },
  };
}

export async function waitUntilReady(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1',
      null, { timeout: 10000 });
}

// Types `text` into the cell or field `id` as a user does: a click, Ctrl+A,
// the keys. Characters off the keyboard come as an input method commits
// them, without key events.
export async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

// Types the rows of `table` ([[label, value], ...]) from row 1 on.
export async function typeRows(page, table) {
  for (const [index, [label, value]] of table.entries()) {
    await typeInto(page, `label-${index + 1}`, label);
    await typeInto(page, `value-${index + 1}`, value);
  }
}

// The grid's rows 1 to 50 as [[label, value], ...].
export function gridRows(page) {
  return page.evaluate(count => Array.from({ length: count }, (_, i) => [
    document.getElementById(`label-${i + 1}`).value,
    document.getElementById(`value-${i + 1}`).value,
  ]), rowCount);
}

// `table` as the first rows of a grid whose other rows are cleared.
export function clearedGridWith(table) {
  return Array.from({ length: rowCount }, (_, i) => table[i] ?? ['', '0']);
}

// Waits for the grid to hold `table` with its other rows cleared (a paste,
// a drop or an opened settings file reads its file or the clipboard first),
// and fails with what it holds instead.
export async function waitForGrid(page, table) {
  const rows = clearedGridWith(table);
  try {
    await page.waitForFunction(expected => expected.every(([label, value], i) =>
      document.getElementById(`label-${i + 1}`).value === label &&
        document.getElementById(`value-${i + 1}`).value === value),
    rows, { timeout: 3000, polling: 50 });
  } catch {
    assert.deepEqual(await gridRows(page), rows, 'the grid');
  }
}

export const output = page => page.inputValue('#output');

// Waits at most `timeout` ms for the chart pane to read `expected`, and
// fails with what it read instead.
export async function waitForOutput(page, expected, timeout = 6000) {
  try {
    await page.waitForFunction(
        text => document.getElementById('output').value === text, expected,
        { timeout, polling: 50 });
  } catch {
    assert.equal(await output(page), expected, 'the chart pane');
  }
}

// Waits for the notice area to read `message`, and fails with what it reads.
export async function waitForNotice(page, message, what = 'the notice') {
  try {
    await page.waitForFunction(text => document.getElementById('notice').innerText.trim() === text,
        message, { timeout: 3000, polling: 50 });
  } catch {
    assert.equal((await page.innerText('#notice')).trim(), message, what);
  }
}

// Waits for the chart pane to show something.
export async function waitForAnyOutput(page, timeout = 6000) {
  await page.waitForFunction(() => document.getElementById('output').value !== '',
      null, { timeout, polling: 50 });
}

// --- The native programs ---------------------------------------------------

// `text` in code page 932, as glibc's iconv, the core's reference for the
// conversion, gives it; and back.
export function toCp932(text) {
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });
}
export function fromCp932(bytes) {
  return execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8'], { input: bytes })
      .toString('utf8');
}

// The table as pasted text: one line per row, fields quoted.
export function tableText(table) {
  const quote = field => `"${field.replaceAll('"', '""')}"`;
  return table.map(row => row.map(quote).join(',') + '\n').join('');
}

// quillmark-chart's chart of `table` with the command-line options `args`:
// { lines, columns, text }: its lines, the columns each takes (its bytes in
// code page 932, the program's own encoding), and the text the pane shows
// (lines joined by LF, none after the last).
export function nativeChart(table, args = []) {
  const chart = execFileSync(path.join(buildDir, 'quillmark-chart'), args,
      { input: tableText(table) }).toString('utf8');
  assert.ok(chart.endsWith('\n'), 'quillmark-chart ends every line with LF');
  const lines = chart.slice(0, -1).split('\n');
  return { lines, columns: lines.map(line => toCp932(line).length), text: lines.join('\n') };
}

// quillmark-chart's failure for `table`: its message as the window's error
// display shows it (its full stop included).
export function nativeFailure(table, args = []) {
  try {
    execFileSync(path.join(buildDir, 'quillmark-chart'), args,
        { input: tableText(table), stdio: ['pipe', 'pipe', 'pipe'] });
  } catch (error) {
    return error.stderr.toString('utf8').trim();
  }
  assert.fail('quillmark-chart drew the table');
}

// --- The clipboard, as other programs fill it ------------------------------

// A tab with the rich-text composer (composer.html): the place a user
// pastes the copy into, and the program a copy comes from.
export async function openComposer(browser) {
  const composer = await browser.context.newPage();
  await composer.goto(composerUrl);
  await composer.waitForFunction(() => window.composerReady === true);
  return composer;
}

// Puts `flavours` ({ 'text/plain': ..., 'text/html': ... }) on the
// clipboard with a copy in the composer tab: Ctrl+C, the flavours set by
// the copy's handler, as a spreadsheet or a page offers them.
export async function offerOnClipboard(composer, flavours) {
  await composer.bringToFront();
  await composer.evaluate(f => window.offerOnNextCopy(f), flavours);
  await composer.click('#source');
  await composer.keyboard.press('Control+A');
  await composer.keyboard.press('Control+C');
  await composer.waitForFunction(() => window.offered === true);
}

// Pastes the clipboard into the composer with Ctrl+V; returns the flavours
// the paste received ({ plain, html }) and the composer's measure of the
// pasted lines against the chart `native` (nativeChart's): "aligned" or
// what is wrong.
export async function pasteIntoComposer(composer, native) {
  await composer.bringToFront();
  await composer.evaluate(() => window.resetComposer());
  await composer.click('#composer');
  await composer.keyboard.press('Control+V');
  await composer.waitForFunction(() => window.pasted !== null);
  const chart = native.lines.map((text, i) => ({ text, columns: native.columns[i] }));
  return composer.evaluate(c => ({ ...window.pasted, report: window.measure(c) }),
      chart);
}
