// A page whose WebAssembly cannot start (a browser without it, a damaged
// copy of the site) says so in its notice, rather than lie there dead:
// here the module's bytes in a copy of the site are no WebAssembly.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { engineTest, innerText, siteDir } from './harness.mjs';

// The start of every WebAssembly module, "\0asm", as the script embeds it
// (base64).
const wasmMagic = 'AGFzbQ';

engineTest('a page whose module cannot start says so in its notice', async browser => {
  const folder = mkdtempSync(path.join(tmpdir(), 'quillmark-damaged-'));
  try {
    cpSync(siteDir, folder, { recursive: true });
    const script = path.join(folder, 'quillmark-page.js');
    const text = readFileSync(script, 'utf8');
    assert.equal(text.split(wasmMagic).length, 2, 'the module once in the script');
    writeFileSync(script, text.replace(wasmMagic, 'AAAAAA'));
    const page = browser.tab;
    await page.goto(pathToFileURL(path.join(folder, 'index.html')).href);
    await page.waitFor(() => document.getElementById('notice').innerText.trim() !== '', null,
        { timeout: 10000, what: 'a notice' });
    assert.match((await innerText(page, '#notice')).trim(), /^Quillmark を起動できませんでした。/);
    assert.equal(await page.evaluate(() => document.querySelector('#notice p').className),
        'error', 'shown as an error');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
