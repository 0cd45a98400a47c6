// The site served over HTTP by a plain static server, as a user may put it
// on a web server of their own: the page loads its module and draws the
// chart there too, and asks that server for nothing it does not hold and
// nothing of any other origin.
import assert from 'node:assert/strict';
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after } from 'node:test';
import {
  engineTest, nativeChart, siteDir, typeRows, waitForOutput,
} from './harness.mjs';

// What a static server says a file is; WebAssembly must be application/wasm
// for the browser to compile it while it streams.
const contentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.mjs': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ico': 'image/x-icon', '.woff2': 'font/woff2', '.woff': 'font/woff',
  '.ttf': 'font/ttf', '.otf': 'font/otf',
};

// Serves `root` on 127.0.0.1 at a free port; `missing` collects the paths
// asked for that are not there.
async function serve(root, missing) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
    let found = false;
    try {
      found = file.startsWith(root + path.sep) && statSync(file).isFile();
    } catch {}
    if (!found) {
      missing.push(name);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
    });
    createReadStream(file).pipe(response);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return server;
}

// One server for the file's tests, one for each engine.
const missing = [];
const server = await serve(siteDir, missing);
after(() => server.close());
const origin = `http://127.0.0.1:${server.address().port}`;

engineTest('served by a static HTTP server the page works and asks only that server',
    async browser => {
  missing.length = 0;
  const page = await browser.open(`${origin}/`);
  const table = [['東京', '12'], ['大阪', '-7']];
  await typeRows(page, table);
  await waitForOutput(page, nativeChart(table).text);
  assert.deepEqual(missing, [], 'asked the server for files it does not have');

  // The help: its icon is its own, as the page's is, and its contents
  // stand in two columns, no item running into the other column's numbers.
  await page.goto(`${origin}/help.html`);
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
}, { allowedOrigins: [origin] });
