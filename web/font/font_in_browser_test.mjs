// The pane font as Chromium loads it from the site's font/ folder, the page
// opened from a file and from a web server: the slices of the characters on
// the page load and none fails, and a line of the pane measures its code
// page 932 bytes in half-widths, a full-width "あ" exactly two "A", though
// its characters come from several slices. Only font/ is copied beside a
// test page; the site itself is not touched.
//
// Usage: node web/font/font_in_browser_test.mjs SITE_FONT_DIR FAMILY STYLESHEET
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const [fontDir, family, stylesheet] = process.argv.slice(2);
const fontSize = 16;

// A line as the pane shows it, with the columns its code page 932 bytes take:
// ASCII, half-width katakana, kanji and kana, "…", "?".
const paneLine = { text: 'A|ｱｲ__あ亜| 10…?', columns: 17 };

const work = mkdtempSync(join(tmpdir(), 'quillmark-font-'));
cpSync(resolve(fontDir), join(work, 'font'), { recursive: true });
writeFileSync(join(work, 'page.html'), `<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8">
<link rel="stylesheet" href="font/${stylesheet}">
<style>span { font: ${fontSize}px "${family}", monospace; white-space: pre; }</style>
</head><body>
<span id="a">${'A'.repeat(10)}</span><br>
<span id="kana">${'あ'.repeat(10)}</span><br>
<span id="line">${paneLine.text}</span>
</body></html>`);

const types = { '.html': 'text/html', '.css': 'text/css', '.woff2': 'font/woff2', '.txt': 'text/plain' };
const server = createServer((request, response) => {
  try {
    const path = join(work, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const body = readFileSync(path);
    response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});

let context;
before(async () => {
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  context = await chromium.launchPersistentContext(join(work, 'profile'), {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});
after(async () => {
  await context?.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
});

// What the page measured once its fonts were loaded.
async function measure(url) {
  const page = await context.newPage();
  try {
    await page.goto(url);
    return await page.evaluate(async (name) => {
      await document.fonts.ready;
      const faces = [...document.fonts].filter((face) => face.family.replace(/"/g, '') === name);
      const width = (id) => document.getElementById(id).getBoundingClientRect().width;
      return {
        statuses: faces.map((face) => face.status),
        checked: document.fonts.check(`16px "${name}"`, document.body.textContent),
        a: width('a') / 10,
        kana: width('kana') / 10,
        line: width('line'),
      };
    }, family);
  } finally {
    await page.close();
  }
}

for (const [origin, url] of [
  ['a file', () => pathToFileURL(join(work, 'page.html')).href],
  ['a web server', () => `http://127.0.0.1:${server.address().port}/page.html`],
]) {
  test(`the font loads and measures in half-widths from ${origin}`, async () => {
    const measured = await measure(url());
    assert.ok(measured.statuses.length > 1, 'the font comes in slices');
    assert.deepEqual(measured.statuses.filter((status) => status === 'error'), []);
    assert.equal(measured.checked, true, 'the slices of the page\'s characters loaded');
    assert.equal(measured.a, fontSize / 2);
    assert.equal(measured.kana, fontSize);
    assert.equal(measured.line, paneLine.columns * fontSize / 2);
  });
}
