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
}, { allowedOrigins: [origin] });
