// The copy button, pasted where the chart is read: a rich-text mail composer
// whose own font is proportional. The clipboard's text/plain, as the X
// server holds it for any program, must be the window's copy byte for byte
// (on Linux the chart's lines joined by LF, no CR, HTML-safe spaces when
// chosen), and so must the text/plain the paste event hands the composer;
// the text/html must be a <pre> led by Linux's fixed-pitch Japanese font,
// and keep every line as wide as its code page 932 columns times one
// half-width character, without "&nbsp" showing. The plain text alone in
// the composer must measure wrong, so the measure is known to see the fault
// it guards against.
import assert from 'node:assert/strict';
import {
  engineTest, nativeChart, offerOnClipboard, openComposer, pasteIntoComposer,
  typeRows, waitForNotice, waitForOutput,
} from './harness.mjs';

const table = [['東京', '12'], ['大阪', '-7'], ['R&D <b>', '3.5'], ['Nagoya', '-2']];
const lf = lines => lines.join('\n');

engineTest('the copy gives the window\'s text/plain and a text/html that stays aligned in a composer',
    async browser => {
  const page = await browser.open();
  const composer = await openComposer(browser);
  await typeRows(page, table);
  const chart = nativeChart(table);
  await waitForOutput(page, chart.text);

  await page.bringToFront();
  await page.click('#copy');
  // The copy says so, as the window does, and the saying goes by itself.
  await waitForNotice(page, 'クリップボードにコピーしました', 'the copy\'s confirmation');
  await page.waitFor(() => document.getElementById('notice').innerText.trim() === '', null,
      { timeout: 6000, what: 'the confirmation gone 3 seconds after the copy' });
  let pasted = await pasteIntoComposer(composer, chart);
  assert.equal(pasted.clipboard.plain, lf(chart.lines), 'text/plain');
  assert.equal(pasted.plain, lf(chart.lines), 'the text/plain the paste received');
  // WebKitGTK puts its own serialization of the copy there, names unquoted.
  assert.match(pasted.clipboard.html, /<pre class="quillmark-chart" style="font-family: '?IPAGothic'?, /,
      'text/html is no <pre> led by IPAGothic');
  assert.match(pasted.html, /<pre[\s>]/, 'the pasted text/html is no <pre>');
  assert.equal(pasted.report, 'aligned', 'the chart pasted in the composer');

  // With HTML-safe spaces the plain text changes, the HTML's chart does not.
  await page.bringToFront();
  await page.click('#asHtml');
  await page.click('#copy');
  pasted = await pasteIntoComposer(composer, chart);
  assert.equal(pasted.clipboard.plain, lf(nativeChart(table, ['--html']).lines),
      'text/plain with HTML-safe spaces');
  assert.equal(pasted.report, 'aligned', 'the chart with HTML-safe spaces in the composer');

  // The plain text alone: the composer's proportional font breaks it.
  await offerOnClipboard(composer, { 'text/plain': lf(chart.lines) });
  pasted = await pasteIntoComposer(composer, chart);
  assert.match(pasted.report, /^misaligned: /, 'the plain text alone should measure wrong');
});
