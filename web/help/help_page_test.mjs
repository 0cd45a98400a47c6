// The page's help as Chromium opens it from the site folder: it asks for
// nothing outside that folder (it opens offline), every link leads to a
// heading or a file of the site, and its examples, set in the pane font,
// line up as the pane does: each line as wide as its code page 932 bytes in
// half-widths.
//
// Usage: node web/help/help_page_test.mjs SITE_DIR HELP_FILE
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

import { columns, fontsLoaded, readHelp } from './help_reading.mjs';

const site = resolve(process.argv[2]);
const helpFile = process.argv[3];
const siteUrl = pathToFileURL(site).href + '/';
const profile = mkdtempSync(join(tmpdir(), 'quillmark-help-'));

let context;
let opened;
before(async () => {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(siteUrl + helpFile);
  await page.waitForFunction(fontsLoaded);
  opened = await page.evaluate(readHelp);
  opened.faces = await page.evaluate(() => [...document.fonts].map((face) => face.status));
  opened.requests = requests;
  await page.close();
});
after(async () => {
  await context?.close();
  rmSync(profile, { recursive: true, force: true });
});

test('the help asks for nothing outside the site', () => {
  assert.ok(opened.requests.length > 1, 'it loads its font');
  assert.deepEqual(opened.requests.filter((url) => !url.startsWith(siteUrl)), []);
  assert.deepEqual(opened.faces, ['loaded']);
});

test('every link leads to a heading or a file of the site', () => {
  assert.deepEqual(opened.anchors, [], 'anchors without a target');
  assert.ok(opened.files.length > 0);
  for (const href of opened.files) {
    assert.ok(!/^[a-z]+:/i.test(href), `${href} leaves the site`);
    assert.ok(existsSync(join(site, href)), `${href} is missing`);
  }
});

test('the examples line up in half-widths', () => {
  assert.ok(opened.lines.length > 10);
  for (const { line, width } of opened.lines) {
    assert.equal(width, columns(line) * opened.half, line);
  }
});
