// A folder served over HTTP on 127.0.0.1 as a plain static server serves
// it (nginx or Apache with their usual settings): each file with its
// content type, gzip where the browser accepts it and the type compresses
// (text, scripts, styles; never WOFF2, which is compressed already), an
// ETag and a Last-Modified that a revisit asks with and gets "304 Not
// Modified" for. Nothing outside the folder is served.
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

// What a static server says a file is; WebAssembly must be application/wasm
// for the browser to compile it while it streams.
const contentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.mjs': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ico': 'image/x-icon', '.woff2': 'font/woff2', '.woff': 'font/woff',
  '.ttf': 'font/ttf', '.otf': 'font/otf', '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.svg', '.txt']);

function fileFor(root, urlPath) {
  const name = decodeURIComponent(urlPath);
  const file = path.join(root, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
  try {
    if (file.startsWith(root + path.sep) && statSync(file).isFile()) return file;
  } catch {}
  return null;
}

function respond(request, response, file) {
  const stat = statSync(file);
  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  const headers = {
    'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
    'etag': etag,
    'last-modified': stat.mtime.toUTCString(),
    'vary': 'Accept-Encoding',
  };
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers).end();
    return;
  }
  let body = readFileSync(file);
  if (compressible.has(path.extname(file)) &&
      /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
    body = gzipSync(body, { level: 9 });
    headers['content-encoding'] = 'gzip';
  }
  headers['content-length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

// Serves `root` at a free port; `missing` collects the paths asked for that
// are not there; a file's answer waits for the promise that `hold` gives for
// its path, if any. Resolves to the server, whose origin is `server.origin`.
export async function serveFolder(root, { missing = [], hold = () => null } = {}) {
  const server = createServer(async (request, response) => {
    const urlPath = new URL(request.url, 'http://x').pathname;
    const file = fileFor(root, urlPath);
    if (!file) {
      missing.push(urlPath);
      response.writeHead(404, { 'content-type': 'text/plain; charset=utf-8' }).end('Not found\n');
      return;
    }
    await hold(urlPath);
    respond(request, response, file);
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  return server;
}
