// How long the page's module takes to be ready under node: the first load
// of a process (the module compiled from its bytes) and a second one (node
// keeps the compiled code of the same bytes, as a browser's cache does),
// each until a session exists. Part of bench/web_render.sh.
//
// Usage: node bench/web_load.mjs WEB_BUILD
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2]);

async function load() {
  const start = performance.now();
  const { loadQuillmark } =
    await import(pathToFileURL(join(build, 'quillmark.mjs')).href);
  const quillmark = await loadQuillmark({
    wasmBinary: readFileSync(join(build, 'quillmark-core.wasm')),
  });
  quillmark.newSession().dispose();
  return performance.now() - start;
}

const cold = await load();
const warm = await load();
console.log(`load cold ${cold.toFixed(1)} ms, warm ${warm.toFixed(1)} ms`);
