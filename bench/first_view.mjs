// The page's first view over a slow network: the site served as a static
// server serves it (tests/browser/static_server.mjs, gzip where it helps),
// opened in headless Chromium with DevTools' network emulation at
// `network`, with a 5-row Japanese table already kept in localStorage.
// Each run starts with an empty cache (cold), then opens the page once more
// (warm: the cache holds every file and the server answers "304 Not
// Modified"). A run's figures are the bytes Chromium received for the
// page's requests, headers included, and the time from navigation start
// until the chart is drawn in the pane's font: the later of the page's
// "quillmark-first-chart" mark and the arrival of the last font file the
// chart needs.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { executables } from '../tests/browser/engines.mjs';
import { serveFolder } from '../tests/browser/static_server.mjs';

const repo = fileURLToPath(new URL('..', import.meta.url));
const { chromium } = createRequire(path.join(repo, 'web/package.json'))('playwright-core');

// A mobile or hotel connection.
export const network = { downloadKbps: 1600, latencyMs: 150 };

// Branches and their sales: kanji among the most used and rarer ones.
export const keptTable = [
  ['東京本店', '1250'], ['大阪支店', '980'], ['名古屋支店', '610'],
  ['福岡支店', '420'], ['札幌支店', '385'],
];
// The settings file the page keeps, as it writes it.
const keptSettings = '[Table]\r\n' + keptTable.map(([label, value], i) =>
  `${i + 1},0=${label}\r\n${i + 1},1=${value}\r\n`).join('');

// Opens the page and resolves to { bytes, requests, ms } once its chart is
// drawn in the pane font.
async function openPage(page, cdp, origin) {
  let bytes = 0;
  let requests = 0;
  const count = ({ encodedDataLength }) => {
    bytes += encodedDataLength;
    requests += 1;
  };
  cdp.on('Network.loadingFinished', count);
  try {
    await page.goto(`${origin}/`, { waitUntil: 'commit' });
    await page.waitForFunction(
        () => performance.getEntriesByName('quillmark-first-chart').length > 0,
        null, { timeout: 60000, polling: 20 });
    const drawn = await page.evaluate(async () => {
      const pane = document.getElementById('output');
      const font = getComputedStyle(pane).font;
      await document.fonts.load(font, pane.value);
      const fonts = performance.getEntriesByType('resource')
          .filter(entry => /\.(woff2|ttf)$/.test(entry.name));
      return {
        text: pane.value,
        ms: Math.max(performance.getEntriesByName('quillmark-first-chart')[0].startTime,
            ...fonts.map(entry => entry.responseEnd)),
      };
    });
    if (!keptTable.every(([label]) => drawn.text.includes(label))) {
      throw new Error(`the page did not draw the kept table:\n${drawn.text}`);
    }
    return { bytes, requests, ms: drawn.ms };
  } finally {
    cdp.off('Network.loadingFinished', count);
  }
}

// `runs` pairs of { cold, warm } visits of the site in `siteDir`.
export async function firstViews(siteDir, runs) {
  const server = await serveFolder(siteDir);
  const profile = mkdtempSync(path.join(tmpdir(), 'quillmark-first-view-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executables.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // A page of the site's origin that is not the site, to keep the table.
    await page.goto(`${server.origin}/no-such-page`);
    await page.evaluate(text => localStorage.setItem('quillmark.INI', text), keptSettings);
    const visits = [];
    for (let run = 0; run < runs; ++run) {
      await page.goto('about:blank');
      await cdp.send('Network.clearBrowserCache');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: network.latencyMs,
        downloadThroughput: network.downloadKbps * 1000 / 8,
        uploadThroughput: network.downloadKbps * 1000 / 8,
      });
      const cold = await openPage(page, cdp, server.origin);
      await page.goto('about:blank');
      const warm = await openPage(page, cdp, server.origin);
      await cdp.send('Network.emulateNetworkConditions',
          { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      visits.push({ cold, warm });
    }
    return visits;
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
