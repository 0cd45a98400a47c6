// The help page the page's help button opens, in each engine, from file://
// as the page itself opens: it loads its font and nothing from outside the
// site (every request of the tab is watched), every link leads to a
// heading or a file of the site, and its examples, set in the pane's font,
// line up as the pane does: each line as wide as its code page 932 bytes
// in half-widths.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { columns, fontsLoaded, readHelp } from '../../web/help/help_reading.mjs';
import { engineTest, siteDir } from './harness.mjs';

engineTest('the help opens offline, its links lead into the site and its examples line up',
    async browser => {
  const page = await browser.open();
  const helpFile = await page.evaluate(() => document.getElementById('help').dataset.href);
  await page.goto(pathToFileURL(path.join(siteDir, helpFile)).href);
  await page.waitFor(fontsLoaded, null, { timeout: 10000, what: 'the help\'s font' });
  const help = await page.evaluate(readHelp);

  assert.deepEqual(help.anchors, [], 'links to a heading that is not there');
  assert.ok(help.files.length > 0);
  for (const href of help.files) {
    assert.ok(!/^[a-z]+:/i.test(href), `${href} leaves the site`);
    assert.ok(existsSync(path.join(siteDir, href)), `${href} is missing`);
  }
  assert.ok(help.lines.length > 10);
  for (const { line, width } of help.lines) {
    assert.equal(width, columns(line) * help.half, line);
  }
});
