// What a paste of a huge HTML flavour costs the page's core: the growth of
// the WebAssembly module's memory, which never shrinks, so the paste's peak,
// over the HTML's size in bytes. The paste goes through the page's own
// wrapper (quillmark.mjs), with the clipboard's text empty beside the HTML.
// Part of bench/huge_html.sh.
//
// Usage: node bench/web_paste_memory.mjs WEB_BUILD HTML_FILE
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2]);
const html = readFileSync(process.argv[3], 'utf8');
const { loadQuillmark } =
  await import(pathToFileURL(join(build, 'quillmark.mjs')).href);
let memory;
const quillmark = await loadQuillmark({
  // The module's own instantiation, keeping hold of its memory.
  instantiateWasm(imports, done) {
    WebAssembly.instantiate(readFileSync(join(build, 'quillmark-core.wasm')),
      imports).then(({ instance, module }) => {
      // The optimised module gives its exports short names: the memory is
      // its one export of that kind.
      memory = Object.values(instance.exports)
        .find((value) => value instanceof WebAssembly.Memory);
      done(instance, module);
    });
    return {};
  },
});
const session = quillmark.newSession();
const before = memory.buffer.byteLength;
session.paste({ text: '', html });
const grown = memory.buffer.byteLength - before;
console.log((grown / Buffer.byteLength(html)).toFixed(2));
