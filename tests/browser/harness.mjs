// What the browser tests of the page share: each test run in every engine
// of QUILLMARK_ENGINES (engines.mjs: Chromium, Firefox ESR, WebKitGTK), on
// a fresh browser of its own drawing on a private Xvfb; the page opened
// from the built site; a watch on every request, console error and dialog
// it makes; the clipboard as a user fills it (a copy in another tab) and
// as the X server holds it; measures of the page's boxes and of the pane's
// lines; the native quillmark-chart the page is held against. It never
// changes the page, its store or the programs under test.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { engineNames, launch } from './engines.mjs';
import { startInputMethod } from './input_method.mjs';
import { knownFaults } from './known_faults.mjs';
import { startXvfb } from './x_display.mjs';

export const repo = fileURLToPath(new URL('../..', import.meta.url));
// QUILLMARK_BUILD and QUILLMARK_SITE point the tests at other builds; the
// Makefile's defaults are these.
export const buildDir = path.resolve(repo, process.env.QUILLMARK_BUILD ?? 'build');
export const siteDir =
    path.resolve(repo, process.env.QUILLMARK_SITE ?? 'build-web/site');
export const pageUrl = pathToFileURL(path.join(siteDir, 'index.html')).href;
const composerUrl = new URL('composer.html', import.meta.url).href;

// The engines the tests run in: QUILLMARK_ENGINES, a comma-separated list
// ("chromium,webkit"), or all three.
export const engines = (process.env.QUILLMARK_ENGINES || engineNames.join(','))
    .split(',').map(name => name.trim()).filter(Boolean);
for (const engine of engines) {
  if (!engineNames.includes(engine)) {
    throw new Error(`QUILLMARK_ENGINES names "${engine}"; the engines are ${engineNames.join(', ')}`);
  }
}

// The grid's rows.
export const rowCount = 50;

// Each test's limit: a page that never answers fails the test instead of
// holding up `make test`.
export const limits = { timeout: 120000 };

// Registers the test `name` once per engine ("name [firefox]"), each run
// as `body(browser)` on a fresh browser (withBrowser's; `options` are
// its). options.skip: { engine: why } leaves an engine out, saying why.
// A test named in known_faults.mjs for an engine must fail there: it
// passes with the fault's note, and fails once it passes, so that the
// entry is removed with the fix.
export function engineTest(name, body, options = {}) {
  for (const engine of engines) {
    const skip = options.skip?.[engine];
    const fault = knownFaults[name]?.[engine];
    test(`${name} [${engine}]`, { ...limits, skip: skip ?? false }, async t => {
      const run = () => withBrowser(engine, body, options);
      if (!fault) return run();
      let failure = null;
      try {
        await run();
      } catch (error) {
        failure = error;
      }
      assert.ok(failure, `passes in ${engine} now: take it out of known_faults.mjs (${fault})`);
      t.diagnostic(`known fault in ${engine}: ${fault}; it failed with: ` +
          `${String(failure.message).split('\n')[0]}`);
    });
  }
}

// Runs `use(browser)` on a fresh `engine` browser, on its own X display,
// with a home and a profile of its own, all of which go with it, also
// when `use` fails. Options: allowedOrigins, origins besides file:,
// data:, blob: and about: the page may ask (a page served over HTTP);
// clipboard (default true), the page may read the clipboard without
// asking; inputMethod (default false), a real Japanese input method on
// the browser's display (input_method.mjs), which browser.inputMethod
// then types with. Every tab is watched: a request elsewhere, a console error, an uncaught
// exception and a dialog box are problems, and the test fails on them
// once `use` is done.
//
// browser: { engine, version, display, tab (its first tab), open(url),
// newTab(), newWindow(), clipboard(), inputMethod, close() }; a tab is the Tab of
// engines.mjs.
export async function withBrowser(engine, use, {
  allowedOrigins = [], clipboard = true, inputMethod = false,
} = {}) {
  const home = mkdtempSync(path.join(tmpdir(), `quillmark-${engine}-`));
  homes.add(home);
  const problems = [];
  const allowed = url => /^(file|data|blob|about):/.test(url) ||
      allowedOrigins.some(origin => url.startsWith(`${origin}/`));
  let xvfb = null;
  let typist = null;
  try {
    xvfb = await startXvfb();
    const { display } = xvfb;
    if (inputMethod) typist = await startInputMethod(display);
    const browser = await launch(engine,
        { display, home, clipboard, problems, allowed, env: typist?.env });
    browser.inputMethod = typist;
    // The window has the focus, as the one a person works in does.
    browser.open = async (url = pageUrl) => {
      await browser.tab.goto(url);
      await waitUntilReady(browser.tab);
      await browser.tab.focusWindow();
      return browser.tab;
    };
    try {
      await use(browser);
    } finally {
      await browser.close();
    }
    assert.deepEqual(problems, [], 'the page made requests, errors or dialogs');
  } finally {
    try {
      await typist?.stop();
    } finally {
      await xvfb?.stop();
      rmSync(home, { recursive: true, force: true });
      homes.delete(home);
    }
  }
}

// The browsers' homes still there when node ends: a test that timed out
// never got to remove its own.
const homes = new Set();
process.on('exit', () => homes.forEach(home => rmSync(home, { recursive: true, force: true })));

export async function waitUntilReady(tab) {
  await tab.waitFor(() => document.documentElement.dataset.ready === '1', null,
      { timeout: 10000, what: 'the page to be ready' });
}

// Reloads the page and waits until it is ready again.
export async function reload(tab) {
  await tab.reload();
  await waitUntilReady(tab);
}

// --- Reading the page -------------------------------------------------------

export const value = (tab, selector) =>
  tab.evaluate(s => document.querySelector(s).value, selector);
export const isChecked = (tab, selector) =>
  tab.evaluate(s => document.querySelector(s).checked, selector);
export const innerText = (tab, selector) =>
  tab.evaluate(s => document.querySelector(s).innerText, selector);
export const isVisible = (tab, selector) => tab.evaluate(s => {
  const box = document.querySelector(s)?.getBoundingClientRect();
  return Boolean(box && box.width > 0 && box.height > 0);
}, selector);
export const focusedId = tab => tab.evaluate(() => document.activeElement?.id ?? null);

// The focused element and what of its text is selected: { id, value,
// start, end }, the caret alone where start and end are equal.
export const focusedText = tab => tab.evaluate(() => {
  const { id, value, selectionStart: start, selectionEnd: end } = document.activeElement;
  return { id, value, start, end };
});

// The rectangles, in CSS pixels of the viewport, of the elements that
// `selector` matches and that take room on the screen:
// [{ id, x, y, width, height }], id being the element's id or its tag.
export function rects(tab, selector) {
  return tab.evaluate(s => [...document.querySelectorAll(s)].flatMap(element => {
    const { x, y, width, height } = element.getBoundingClientRect();
    if (width === 0 || height === 0) return [];
    return [{ id: element.id || element.tagName.toLowerCase(), x, y, width, height }];
  }), selector);
}

// Each pair of rectangles (rects') that share more than `slack` px in both
// directions: ["a and b", ...].
export function overlaps(boxes, slack = 0) {
  const found = [];
  boxes.forEach((a, i) => boxes.slice(i + 1).forEach(b => {
    const across = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
    const down = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
    if (across > slack && down > slack) found.push(`${a.id} and ${b.id}`);
  }));
  return found;
}

// The chart pane's lines as the engine sets them in the pane's own font:
// { halfWidth, fullWidth, fontSize, lines: [{ text, width }] }, widths in
// CSS pixels; halfWidth and fullWidth are the advance of "0" and of "あ",
// each the mean of a run of 100. A textarea's lines cannot be measured
// in place, so each is set in a span of the pane's computed font, outside
// the page's window, and the span is gone before the call returns.
export function paneLines(tab, selector = '#output') {
  return tab.evaluate(s => {
    const pane = document.querySelector(s);
    const style = getComputedStyle(pane);
    const probe = document.createElement('span');
    for (const property of ['font-family', 'font-size', 'font-weight', 'font-style',
      'font-stretch', 'font-kerning', 'font-feature-settings', 'font-variant',
      'letter-spacing', 'word-spacing', 'text-rendering']) {
      probe.style.setProperty(property, style.getPropertyValue(property));
    }
    Object.assign(probe.style, { position: 'absolute', left: '0', top: '0',
      whiteSpace: 'pre', visibility: 'hidden' });
    document.documentElement.append(probe);
    const width = text => {
      probe.textContent = text;
      return probe.getBoundingClientRect().width;
    };
    try {
      return {
        fontSize: style.fontSize,
        halfWidth: width('0'.repeat(100)) / 100,
        fullWidth: width('あ'.repeat(100)) / 100,
        lines: pane.value.split('\n').map(text => ({ text, width: width(text) })),
      };
    } finally {
      probe.remove();
    }
  }, selector);
}

// --- Accessibility, as axe-core finds it ------------------------------------

// axe-core (web/package-lock.json) put into the page as a function's body:
// a page's Content-Security-Policy refuses a script tag and eval, never what
// the driver runs.
const axeSource = readFileSync(
    path.join(repo, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
const loadAxe = new Function(`${axeSource}\nreturn typeof window.axe;`);

// The WCAG 2.1 A and AA rules axe-core finds broken in the tab's page:
// [{ id, impact, nodes: [selector, ...] }].
export async function accessibilityViolations(tab) {
  assert.equal(await tab.evaluate(loadAxe), 'object', 'axe-core in the page');
  return tab.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    // No fetch of the style sheets, which the page's CSP refuses in WebKit
    // (a file: URL is another origin there): axe-core reads the rules the
    // page applied.
    preload: false,
  }).then(({ violations }) => violations.map(({ id, impact, nodes }) =>
    ({ id, impact, nodes: nodes.map(node => node.target.join(' ')) }))));
}

// Each element of `selector` by its id (or tag), with its accessible name
// as axe-core computes it: { id: name }.
export async function accessibleNames(tab, selector) {
  assert.equal(await tab.evaluate(loadAxe), 'object', 'axe-core in the page');
  return tab.evaluate(s => {
    const { axe } = window;
    axe.setup(document);
    try {
      return Object.fromEntries([...document.querySelectorAll(s)].map(element => [
        element.id || element.tagName.toLowerCase(),
        axe.commons.text.accessibleTextVirtual(axe.utils.getNodeFromTree(element)),
      ]));
    } finally {
      axe.teardown();
    }
  }, selector);
}

// --- Typing into the page ---------------------------------------------------

// From now on, notes in the page's clock when a key was last released.
export async function watchKeyUps(tab) {
  await tab.evaluate(() => {
    window.lastKeyUp = null;
    document.addEventListener('keyup', () => { window.lastKeyUp = performance.now(); },
        { capture: true });
  });
}

// Fails unless the chart in the pane was drawn by the tick 2 s after the
// last key (watchKeyUps'), not at an earlier tick of a count that the keys
// should have started afresh.
export async function assertDrawnAfterLastKey(tab) {
  const { tick, keyUp } = await tab.evaluate(() => ({
    tick: performance.getEntriesByName('quillmark-redraw').at(-1)?.startTime,
    keyUp: window.lastKeyUp,
  }));
  assert.ok(tick !== undefined, 'no "quillmark-redraw" measure');
  const delay = tick - keyUp;
  assert.ok(delay >= 1950 && delay < 2600,
      `the chart's tick came ${delay.toFixed(0)} ms after the last key`);
}

// Types `text` into the cell or field `id` as a user does: a click, Ctrl+A,
// the keys.
export async function typeInto(tab, id, text) {
  await tab.click(`#${id}`);
  await tab.press('Control+A');
  await tab.type(text);
}

// Types the rows of `table` ([[label, value], ...]) from row 1 on.
export async function typeRows(tab, table) {
  for (const [index, [label, cell]] of table.entries()) {
    await typeInto(tab, `label-${index + 1}`, label);
    await typeInto(tab, `value-${index + 1}`, cell);
  }
}

// The grid's rows 1 to 50 as [[label, value], ...].
export function gridRows(tab) {
  return tab.evaluate(count => Array.from({ length: count }, (_, i) => [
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
export async function waitForGrid(tab, table) {
  const rows = clearedGridWith(table);
  try {
    await tab.waitFor(expected => expected.every(([label, cell], i) =>
      document.getElementById(`label-${i + 1}`).value === label &&
        document.getElementById(`value-${i + 1}`).value === cell), rows);
  } catch {
    assert.deepEqual(await gridRows(tab), rows, 'the grid');
  }
}

export const output = tab => value(tab, '#output');

// Waits at most `timeout` ms for the chart pane to read `expected`, and
// fails with what it read instead.
export async function waitForOutput(tab, expected, timeout = 6000) {
  try {
    await tab.waitFor(text => document.getElementById('output').value === text, expected,
        { timeout });
  } catch {
    assert.equal(await output(tab), expected, 'the chart pane');
  }
}

// Waits for the notice area to read `message`, and fails with what it reads.
export async function waitForNotice(tab, message, what = 'the notice') {
  try {
    await tab.waitFor(text => document.getElementById('notice').innerText.trim() === text,
        message);
  } catch {
    assert.equal((await innerText(tab, '#notice')).trim(), message, what);
  }
}

// Waits for the chart pane to show something.
export async function waitForAnyOutput(tab, timeout = 6000) {
  await tab.waitFor(() => document.getElementById('output').value !== '', null,
      { timeout, what: 'a chart in the pane' });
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
  const composer = await browser.newTab();
  await composer.goto(composerUrl);
  await composer.waitFor(() => window.composerReady === true, null, { what: 'the composer' });
  return composer;
}

// Puts `flavours` ({ 'text/plain': ..., 'text/html': ... }) on the
// clipboard with a copy in the composer tab: Ctrl+C, the flavours set by
// the copy's handler, as a spreadsheet or a page offers them.
export async function offerOnClipboard(composer, flavours) {
  await composer.bringToFront();
  await composer.evaluate(f => window.offerOnNextCopy(f), flavours);
  await composer.click('#source');
  await composer.press('Control+A');
  await composer.press('Control+C');
  await composer.waitFor(() => window.offered === true, null, { what: 'the composer\'s copy' });
}

// Pastes the clipboard into the composer with Ctrl+V; returns the flavours
// the paste received ({ plain, html }), the composer's measure of the
// pasted lines against the chart `native` (nativeChart's): "aligned" or
// what is wrong, and `clipboard`, what the X clipboard held, as any other
// program gets it (browser.clipboard()'s). Firefox and WebKit hand a
// paste event text/plain with LF where the clipboard holds CR LF.
export async function pasteIntoComposer(composer, native) {
  const clipboard = await composer.browser.clipboard();
  await composer.bringToFront();
  await composer.evaluate(() => window.resetComposer());
  await composer.click('#composer');
  await composer.press('Control+V');
  await composer.waitFor(() => window.pasted !== null, null, { what: 'the composer\'s paste' });
  const chart = native.lines.map((text, i) => ({ text, columns: native.columns[i] }));
  const pasted = await composer.evaluate(c => ({ ...window.pasted, report: window.measure(c) }),
      chart);
  return { ...pasted, clipboard };
}
