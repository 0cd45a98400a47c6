// A private X server for one browser: Xvfb on a display it picks itself,
// the real keys of xdotool sent to it, and its CLIPBOARD read with xclip.
// Each browser of the tests draws on its own display, so that real keys, a
// real input method and the X clipboard of one test never meet another's.
// It starts and stops only the server it made.
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

// The screen: room for the page (789 px wide at the least) and the
// browser's own frame, at 200 % zoom too.
const screen = '1920x1200x24';

// The servers still running when node ends (a test that timed out leaves
// its browser behind) end with it; a browser ends with its display.
const running = new Set();
process.on('exit', () => running.forEach(server => server.kill()));

// Starts Xvfb; resolves to { display, stop() } once the server serves.
export async function startXvfb() {
  // -displayfd 3: the server writes the display it took to fd 3.
  // -noreset: a client connecting while the last one leaves is not turned
  // away by a reset.
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen,
    '-nolisten', 'tcp', '-noreset'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  let written = '';
  const display = await new Promise((resolve, reject) => {
    server.on('error', error => reject(new Error(`Xvfb: ${error.message} ` +
        '(run scripts/install-deps)')));
    server.on('exit', code => reject(new Error(`Xvfb ended with status ${code}`)));
    server.stdio[3].on('data', data => {
      written += data;
      if (written.includes('\n')) resolve(`:${written.trim()}`);
    });
  });
  server.removeAllListeners('exit');
  running.add(server);
  server.on('exit', () => running.delete(server));
  return {
    display,
    async stop() {
      if (server.exitCode !== null) return;
      const ended = new Promise(resolve => server.once('exit', resolve));
      server.kill();
      await ended;
    },
  };
}

// Runs xdotool on `display` with `args`; resolves to its output.
export async function xdotool(display, ...args) {
  const { stdout } = await run('xdotool', args, { env: { ...process.env, DISPLAY: display } });
  return stdout;
}

// The visible top-level window of `display` whose name starts with
// `title`, waited for at most `timeout` ms.
export async function findWindow(display, title, timeout = 10000) {
  const pattern = `^${title.replace(/[\\^$.*+?()[\]{}|]/g, '\\$&')}`;
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = await xdotool(display, 'search', '--onlyvisible', '--name', pattern)
        .catch(() => '');
    const id = found.split('\n').find(Boolean);
    if (id) return id;
    if (Date.now() > deadline) throw new Error(`no window named like "${title}" on ${display}`);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

// The names of the keys the tests press, as xdotool spells them; a
// single character stands for itself.
const xKeys = {
  Enter: 'Return', Tab: 'Tab', Escape: 'Escape', Backspace: 'BackSpace',
  Delete: 'Delete', Home: 'Home', End: 'End', Space: 'space', ' ': 'space',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
  PageUp: 'Prior', PageDown: 'Next', F2: 'F2',
  Control: 'ctrl', Shift: 'shift', Alt: 'alt', Meta: 'super',
};

// `combo` ("Control+A", "Enter", "F2") as xdotool's key name.
export function xKeyName(combo) {
  return combo.split('+').map(part => xKeys[part] ??
      (part.length === 1 ? part.toLowerCase() : part)).join('+');
}

// What the CLIPBOARD of `display` holds: { targets, plain, html }. plain is
// UTF8_STRING, html text/html; a flavour not offered is null.
export async function readClipboard(display) {
  const env = { ...process.env, DISPLAY: display };
  const read = target => run('xclip', ['-selection', 'clipboard', '-o', '-t', target],
      { env, timeout: 5000, encoding: 'buffer' }).then(({ stdout }) => stdout, () => null);
  const targets = (await read('TARGETS'))?.toString('utf8').split('\n').filter(Boolean) ?? [];
  const flavour = async target => targets.includes(target)
    ? (await read(target))?.toString('utf8') ?? null : null;
  return { targets, plain: await flavour('UTF8_STRING'), html: await flavour('text/html') };
}

// The display's screen as a PNG in `file` (ImageMagick's import).
export async function screenshot(display, file) {
  await run('import', ['-window', 'root', file], { env: { ...process.env, DISPLAY: display } });
}
