// The three browser engines the page is tested in, each started headed on
// a private X display and driven through one interface, the Tab below:
//   chromium  Debian's Chromium, by playwright-core over Chromium's own
//             protocol;
//   firefox   Debian's Firefox ESR, by puppeteer-core over WebDriver BiDi,
//             which Firefox speaks itself (Debian ships no geckodriver);
//   webkit    WebKitGTK, Safari's engine, in its MiniBrowser, by Debian's
//             WebKitWebDriver over classic WebDriver (webdriver.mjs).
// Every tab also takes real keys (xdotool on the browser's own display),
// where a driver's synthetic keys do not act as a person's do, and the X
// clipboard of that display holds what the page copied. It never changes
// the page: what it runs in a tab only reads, or acts as a user does.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { newSession, startDriver } from './webdriver.mjs';
import { findWindow, readClipboard, xdotool, xKeyName } from './x_display.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
// The drivers come from the page's own lock file (web/package.json).
const requireLocked = createRequire(path.join(repo, 'web/package.json'));

export const engineNames = ['chromium', 'firefox', 'webkit'];

export const executables = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkit: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// The browser's window: the page's 789 px and its margins at 100 % and
// 200 % zoom fit.
export const viewport = { width: 1280, height: 900 };

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A character a US keyboard types with one key, Shift at most.
const onKeyboard = character => /^[\x20-\x7e]$/.test(character);

// In the page: `character` put into the focused field as an input method
// commits it.
function insertText(character) {
  document.execCommand('insertText', false, character);
}

// Each key of `combo` ("Control+A", "Enter", "Shift+Tab") in order.
const keysOf = combo => combo === '+' ? ['+'] : combo.split('+');

// One tab of a browser. Each engine's subclass gives:
//   goto(url), reload()     load, and wait for the load event;
//   evaluate(fn, arg)       fn's JSON result, run in the page with the JSON
//                           value arg (whatever the page's CSP says);
//   mouseClick(x, y, count) the driver's mouse at a point of the viewport;
//   press(combo), type(text) the driver's keys: press("Control+A"),
//                           type("12"); type puts a character off a US
//                           keyboard in as an input method commits it;
//   bringToFront()          makes the tab the one its window shows and the
//                           one the next driver command acts on;
//   chooseFile(selector, file) clicks selector, which asks for a file, and
//                           chooses file;
//   download(action)        { name, bytes } of the one file action downloads;
//   close().
class Tab {
  constructor(browser) {
    this.browser = browser;
    this.engine = browser.engine;
    // What the browser puts before a page's title in its window's name.
    this.windowTitlePrefix = '';
  }

  // Waits until `fn(arg)`, run in the page, is truthy and returns it;
  // fails after `timeout` ms, naming `what`.
  async waitFor(fn, arg, { timeout = 3000, what = 'the page\'s state' } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
      await sleep(50);
    }
  }

  // The point of the viewport a click on the element goes to: `at` ({ x,
  // y } from its top-left corner) or its centre, the element scrolled to
  // the middle of its scroll boxes first. Fails when another element
  // covers that point, as a person's click would land on that one.
  async pointOn(selector, at) {
    const point = await this.evaluate(({ s, offset }) => {
      const element = document.querySelector(s);
      if (!element) return { error: 'no such element' };
      element.scrollIntoView({ block: 'center', inline: 'nearest' });
      const box = element.getBoundingClientRect();
      const x = box.x + (offset ? offset.x : box.width / 2);
      const y = box.y + (offset ? offset.y : box.height / 2);
      const hit = document.elementFromPoint(x, y);
      if (hit !== element && !element.contains(hit)) {
        const name = hit ? hit.id || hit.tagName.toLowerCase() : 'nothing';
        return { error: `covered by ${name} at (${x.toFixed(0)}, ${y.toFixed(0)})` };
      }
      return { x, y };
    }, { s: selector, offset: at ?? null });
    if (point.error) throw new Error(`cannot click ${selector}: ${point.error}`);
    return point;
  }

  // A click of the driver's mouse on the element (pointOn's point);
  // `count` 2 is a double click.
  async click(selector, { at, count = 1 } = {}) {
    const { x, y } = await this.pointOn(selector, at);
    await this.mouseClick(x, y, count);
  }

  doubleClick(selector, options = {}) {
    return this.click(selector, { ...options, count: 2 });
  }

  // The X window that shows this tab, raised to the front and given the
  // keyboard: the next real key is its.
  async focusWindow() {
    await this.bringToFront();
    const window = await this.window();
    await xdotool(this.browser.display, 'windowraise', window);
    // The X server queues the focus before any key sent after it.
    await xdotool(this.browser.display, 'windowfocus', '--sync', window);
  }

  // The X window that shows this tab.
  async window() {
    const title = await this.evaluate(() => document.title);
    return findWindow(this.browser.display, this.windowTitlePrefix + title);
  }

  // The point of the screen where the viewport's top-left corner is, as
  // a mousemove event in the page tells it when the X pointer crosses the
  // window (a one-shot listener, and a global of the tests' own for its
  // answer). Each engine draws bars of its own above the viewport, and
  // some a frame around it.
  async viewportOnScreen() {
    const { display } = this.browser;
    const geometry = Object.fromEntries((await xdotool(display, 'getwindowgeometry', '--shell',
        await this.window())).split('\n').filter(Boolean).map(line => line.split('=')));
    await this.evaluate(() => {
      window.quillmarkTestOrigin = null;
      addEventListener('mousemove', event => {
        window.quillmarkTestOrigin =
            { x: event.screenX - event.clientX, y: event.screenY - event.clientY };
      }, { once: true, capture: true });
    });
    const x = Number(geometry.X) + Math.round(Number(geometry.WIDTH) / 2);
    const y = Number(geometry.Y) + Math.round(Number(geometry.HEIGHT) * 3 / 4);
    await xdotool(display, 'mousemove', '--sync', String(x), String(y));
    await xdotool(display, 'mousemove_relative', '--sync', '1', '1');
    return this.waitFor(() => window.quillmarkTestOrigin, null,
        { what: 'a mousemove event in the page' });
  }

  // A real click of the X pointer on the element (pointOn's point), in
  // this tab's window; `count` 2 is a double click.
  async realClick(selector, { at, count = 1 } = {}) {
    await this.focusWindow();
    const origin = await this.viewportOnScreen();
    const point = await this.pointOn(selector, at);
    const x = origin.x + point.x;
    const y = origin.y + point.y;
    // WebKit hands the page the X server's events later, in its own time
    // (the first click after the page opened more than a second later, and
    // without its button going up): the click is done once the page has
    // seen its buttons go down, and a double click once it has seen the
    // double click.
    await this.evaluate(() => {
      if (window.quillmarkTestClicks === undefined) {
        addEventListener('mousedown', () => { ++window.quillmarkTestClicks.down; },
            { capture: true });
        addEventListener('dblclick', () => { ++window.quillmarkTestClicks.double; },
            { capture: true });
      }
      window.quillmarkTestClicks = { down: 0, double: 0 };
    });
    await xdotool(this.browser.display, 'mousemove', '--sync', String(Math.round(x)),
        String(Math.round(y)), 'click', '--repeat', String(count), '--delay', '80', '1');
    await this.waitFor(n => window.quillmarkTestClicks.down >= n &&
        (n < 2 || window.quillmarkTestClicks.double > 0), count,
        { timeout: 10000, what: 'the click in the page' });
  }

  // Real keys, as a person's keyboard sends them through the X server:
  // each combo in turn ("Enter", "Control+A", "F2") to this tab's window.
  async realPress(...combos) {
    await this.focusWindow();
    await this.keysSeen(combos.length, () =>
      xdotool(this.browser.display, 'key', '--delay', '30', ...combos.map(xKeyName)));
  }

  // Real typing of `text` (keys of a US keyboard) into this tab's window.
  async realType(text) {
    await this.focusWindow();
    await this.keysSeen([...text].length, () =>
      xdotool(this.browser.display, 'type', '--delay', '30', '--', text));
  }

  // Runs `send`, which presses `keys` keys besides the modifiers. WebKit
  // hands the page the X server's keys later, in its own time: there the
  // keys are done once the page has seen them go up.
  async keysSeen(keys, send) {
    if (this.engine !== 'webkit') return send();
    await this.evaluate(() => {
      if (window.quillmarkTestKeyUps === undefined) {
        addEventListener('keyup', ({ key }) => {
          if (!['Shift', 'Control', 'Alt', 'Meta'].includes(key)) ++window.quillmarkTestKeyUps;
        }, { capture: true });
      }
      window.quillmarkTestKeyUps = 0;
    });
    await send();
    // Or once the keys took the focus out of the page.
    return this.waitFor(n => window.quillmarkTestKeyUps >= n || !document.hasFocus(), keys,
        { timeout: 10000, what: 'the keys in the page' });
  }
}

// --- Chromium and Firefox: a page object of playwright or puppeteer ---------

// What playwright's and puppeteer's pages share, by the same names.
class DriverPageTab extends Tab {
  constructor(browser, page) {
    super(browser);
    this.page = page;
  }

  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  bringToFront() { return this.page.bringToFront(); }
  close() { return this.page.close(); }
}

// Watches `page` (playwright's or puppeteer's, whose events have the same
// names) for the problems withBrowser fails on.
function watchPage(page, problems, allowed) {
  page.on('request', request => {
    if (!allowed(request.url())) problems.push(`request of ${request.url()}`);
  });
  page.on('console', message => {
    if (message.type() === 'error') problems.push(`console error on ${page.url()}: ${message.text()}`);
  });
  page.on('pageerror', error => problems.push(`uncaught on ${page.url()}: ${error}`));
  page.on('websocket', socket => problems.push(`web socket to ${socket.url()}`));
  page.on('dialog', dialog => {
    problems.push(`a ${dialog.type()} dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });
}

// --- Chromium, by playwright-core ------------------------------------------

class ChromiumTab extends DriverPageTab {
  mouseClick(x, y, count) { return this.page.mouse.click(x, y, { clickCount: count }); }
  press(combo) { return this.page.keyboard.press(combo); }
  // Characters off the keyboard come as an input method commits them,
  // without key events.
  type(text) { return this.page.keyboard.type(text); }

  // Clicks `selector`, which asks for a file, and chooses `file`.
  async chooseFile(selector, file) {
    const [chooser] = await Promise.all([this.page.waitForEvent('filechooser'),
      this.click(selector)]);
    await chooser.setFiles(file);
  }

  async download(action) {
    const [download] = await Promise.all([this.page.waitForEvent('download'), action()]);
    return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
  }
}

// The height of Chromium's tab strip and toolbar.
const chromiumBars = 87;

async function launchChromium({ profile, env, clipboard, problems, allowed }) {
  const { chromium } = requireLocked('playwright-core');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executables.chromium,
    headless: false,
    env,
    // Nothing of Chromium's own reaches the network either, so a request
    // the watch sees is the page's.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--ozone-platform=x11', '--password-store=basic',
      // No offer to translate the page over it.
      '--disable-features=Translate',
      // No bar about the flags above over the page.
      '--test-type',
      `--window-size=${viewport.width},${viewport.height + chromiumBars}`],
    acceptDownloads: true,
    permissions: clipboard ? ['clipboard-read', 'clipboard-write'] : [],
    // The window's own viewport, not an emulated one that the window's
    // pixels, and so real clicks and keys, would not follow.
    viewport: null,
  });
  context.pages().forEach(page => watchPage(page, problems, allowed));
  context.on('page', page => watchPage(page, problems, allowed));
  const version = execFileSync(executables.chromium, ['--version'],
      { env, stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
  return {
    version,
    firstTab: browser => new ChromiumTab(browser, context.pages()[0]),
    newTab: async browser => new ChromiumTab(browser, await context.newPage()),
    // playwright opens a page as a tab of the window; a window of its own
    // takes Chromium's own call.
    newWindow: async browser => {
      const cdp = await context.newCDPSession(context.pages()[0]);
      try {
        const [page] = await Promise.all([context.waitForEvent('page'),
          cdp.send('Target.createTarget', { url: 'about:blank', newWindow: true })]);
        return new ChromiumTab(browser, page);
      } finally {
        await cdp.detach();
      }
    },
    close: () => context.close(),
  };
}

// --- Firefox ESR, by puppeteer-core over WebDriver BiDi ---------------------

class FirefoxTab extends DriverPageTab {
  mouseClick(x, y, count) { return this.page.mouse.click(x, y, { count }); }

  // puppeteer presses one key at a time: the modifiers go down first.
  async press(combo) {
    const keys = keysOf(combo).map(puppeteerKey);
    for (const key of keys.slice(0, -1)) await this.page.keyboard.down(key);
    await this.page.keyboard.press(keys.at(-1));
    for (const key of keys.slice(0, -1).reverse()) await this.page.keyboard.up(key);
  }

  // As Chromium's: a character off the keyboard as an input method commits
  // it (one insertText, a character beyond the BMP whole).
  async type(text) {
    for (const character of text) {
      if (onKeyboard(character)) await this.page.keyboard.press(character);
      else await this.page.keyboard.sendCharacter(character);
    }
  }

  async chooseFile(selector, file) {
    const [chooser] = await Promise.all([this.page.waitForFileChooser(), this.click(selector)]);
    await chooser.accept([file]);
  }

  // Firefox saves a download in the downloads folder (its preferences
  // below) without asking.
  download(action) { return downloadInto(this.browser.downloads, action); }
}

// puppeteer's key names: a letter after a modifier is that key's own.
const puppeteerKey = key => (key.length === 1 ? key.toLowerCase() : key);

// Runs `action`, which downloads one file into the empty `folder`, and
// takes that file out once the browser has written it all (no ".part" of
// Firefox's left): { name, bytes }. The folder is empty again, so that the
// next download keeps the name the page gave it.
async function downloadInto(folder, action, timeout = 10000) {
  await action();
  const deadline = Date.now() + timeout;
  for (;;) {
    const files = readdirSync(folder);
    if (files.length === 1 && !files[0].endsWith('.part')) {
      const file = path.join(folder, files[0]);
      const bytes = readFileSync(file);
      if (bytes.length > 0) {
        rmSync(file);
        return { name: files[0], bytes };
      }
    }
    if (Date.now() > deadline) throw new Error(`no download arrived in ${folder}: ${files}`);
    await sleep(50);
  }
}

async function launchFirefox({ profile, env, clipboard, problems, allowed, downloads }) {
  // puppeteer-core is an ES module: Node.js 18, Debian's, cannot require() it.
  const { default: puppeteer } = await import(pathToFileURL(requireLocked.resolve('puppeteer-core')).href);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: executables.firefox,
    headless: false,
    userDataDir: profile,
    env,
    defaultViewport: viewport,
    extraPrefsFirefox: {
      // Leave to read the clipboard, as Chromium's permission gives it;
      // without it Firefox asks with a menu of its own at each read.
      'dom.events.testing.asyncClipboard': clipboard,
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.alwaysOpenPanel': false,
      // The notice of data collection takes the top of the first tab.
      'datareporting.policy.dataSubmissionEnabled': false,
      // Focus as the window system gives it, as a person has it: in the
      // test mode that puppeteer sets, Firefox never turns on an input
      // method for a field.
      'focusmanager.testmode': false,
    },
  });
  const pages = await browser.pages();
  pages.forEach(page => watchPage(page, problems, allowed));
  browser.on('targetcreated', async target => {
    const page = await target.page();
    if (page) watchPage(page, problems, allowed);
  });
  const version = (await browser.version()).replace(/^firefox\//, 'Firefox ESR ');
  return {
    version,
    firstTab: owner => new FirefoxTab(owner, pages[0]),
    newTab: async owner => new FirefoxTab(owner, await browser.newPage()),
    newWindow: async owner => new FirefoxTab(owner, await browser.newPage({ type: 'window' })),
    close: () => browser.close(),
  };
}

// --- WebKitGTK's MiniBrowser, by WebKitWebDriver ---------------------------

class WebKitTab extends Tab {
  constructor(browser, session, handle) {
    super(browser);
    this.session = session;
    this.handle = handle;
    this.windowTitlePrefix = '[Automation] ';
  }

  // Every command of WebDriver acts on the session's current window.
  async current() {
    if (this.session.currentHandle !== this.handle) {
      await this.session.switchTo(this.handle);
      this.session.currentHandle = this.handle;
    }
    return this.session;
  }

  async goto(url) {
    await (await this.current()).navigate(url);
    await this.watch();
  }

  async reload() {
    await (await this.current()).reload();
    await this.watch();
  }

  // Listens, from the load on, for what no WebDriver command reports: an
  // uncaught error or rejection and a refusal of the page's CSP, kept in
  // a global of the tests' own that the close reads.
  watch() {
    return this.evaluate(() => {
      const problems = window.quillmarkTestProblems = [];
      addEventListener('error', event => problems.push(`uncaught: ${event.message}`));
      addEventListener('unhandledrejection', event => problems.push(`uncaught: ${event.reason}`));
      document.addEventListener('securitypolicyviolation', event =>
        problems.push(`refused by the CSP: ${event.blockedURI}`));
    });
  }

  async evaluate(fn, arg) { return (await this.current()).execute(fn.toString(), arg); }
  async mouseClick(x, y, count) { await (await this.current()).click(x, y, count); }
  async press(combo) { await (await this.current()).pressTogether(keysOf(combo)); }

  // As Chromium's: a character off the keyboard as an input method commits
  // it (one insertText, a character beyond the BMP whole).
  async type(text) {
    const session = await this.current();
    for (const character of text) {
      if (onKeyboard(character)) await session.pressTogether([character]);
      else await session.execute(insertText.toString(), character);
    }
  }

  async bringToFront() { await this.current(); }
  // Classic WebDriver never sees the file chooser a click opens: the file
  // goes to the page's file field, as the chooser would put it there.
  async chooseFile(selector, file) {
    await (await this.current()).sendKeysTo('input[type=file]', file);
  }

  async close() {
    await (await this.current()).closeWindow();
    this.session.currentHandle = null;
  }

  // MiniBrowser saves a download in GLib's downloads folder, which the
  // launch sets.
  download(action) { return downloadInto(this.browser.downloads, action); }
}

// Classic WebDriver reports no request, console message or uncaught error,
// and MiniBrowser under it prints none: as the browser closes, each window
// gives the requests its resource timing holds and what its tab's watch
// heard since the load. A failed request is in neither, and an error
// before the watch is seen only as a page that never gets ready.
async function launchWebKit({ env, clipboard, problems, allowed }) {
  const driver = await startDriver(env);
  let session;
  try {
    session = await newSession(driver.url, {
      'webkitgtk:browserOptions': {
        binary: executables.webkit,
        args: ['--automation', `--javascript-can-access-clipboard=${clipboard}`],
      },
    });
    await session.setWindowRect({ width: viewport.width, height: viewport.height + 50 });
  } catch (error) {
    await driver.stop();
    throw error;
  }
  const first = await session.currentWindow();
  session.currentHandle = first;
  const handles = [first];
  const heard = () => ({
    requests: [...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource')].map(entry => entry.name),
    problems: window.quillmarkTestProblems ?? [],
  });
  // A tab is a window here too (webdriver.mjs's newWindow says why).
  // WebDriver opens one only from a window still open.
  const newWindow = async browser => {
    if (!session.currentHandle) {
      [session.currentHandle] = await session.windows();
      await session.switchTo(session.currentHandle);
    }
    const handle = await session.newWindow();
    handles.push(handle);
    const tab = new WebKitTab(browser, session, handle);
    await tab.current();
    return tab;
  };
  return {
    version: `WebKitGTK ${session.capabilities.browserVersion}`,
    firstTab: browser => new WebKitTab(browser, session, first),
    newTab: newWindow,
    newWindow,
    close: async () => {
      const open = await session.windows().catch(() => []);
      for (const handle of handles.filter(h => open.includes(h))) {
        await session.switchTo(handle);
        const { requests, problems: found } = await session.execute(heard.toString());
        problems.push(...requests.filter(url => !allowed(url)).map(url => `request of ${url}`),
            ...found);
      }
      await session.end().catch(() => {});
      await driver.stop();
    },
  };
}

const launchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

// Waits at most 10 s until no process runs with HOME set to `home`: the
// browser's helpers (WebKit's web processes, which outlive MiniBrowser a
// moment) are done writing there.
async function processesGone(home) {
  const mark = Buffer.from(`\0HOME=${home}\0`);
  const running = () => readdirSync('/proc').filter(name => /^\d+$/.test(name)).some(pid => {
    try {
      return Buffer.concat([Buffer.from([0]), readFileSync(`/proc/${pid}/environ`)]).includes(mark);
    } catch {
      return false;
    }
  });
  for (let tries = 0; tries < 200 && running(); ++tries) await sleep(50);
}

// Starts `engine` on the X display `display` with its profile and its
// downloads under the folder `home`. `clipboard`: the page may read the
// clipboard without asking. The problems the browser sees (requests that
// `allowed` refuses, console errors, uncaught exceptions, dialogs) are
// pushed on `problems`. `env` adds variables to the browser's environment
// (an input method's). Resolves to { engine, version, display, downloads,
// tab (the first), newTab(), newWindow(), clipboard(), close() }: newTab
// opens a tab in the first tab's window (WebKit: a window), newWindow a
// window of its own, both of the same profile.
export async function launch(engine, { display, home, clipboard, problems, allowed, env = {} }) {
  const launcher = launchers[engine];
  if (!launcher) throw new Error(`no engine "${engine}"; the engines are ${engineNames.join(', ')}`);
  const downloads = path.join(home, 'Downloads');
  const profile = path.join(home, 'profile');
  mkdirSync(downloads, { recursive: true });
  mkdirSync(profile, { recursive: true });
  // GLib's downloads folder, where MiniBrowser saves.
  mkdirSync(path.join(home, '.config'), { recursive: true });
  writeFileSync(path.join(home, '.config/user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const browserEnv = {
    ...process.env, DISPLAY: display, HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'), XDG_CACHE_HOME: path.join(home, '.cache'),
    XDG_DATA_HOME: path.join(home, '.local/share'),
    ...env,
  };
  const opened = await launcher({ profile, env: browserEnv, clipboard, problems, allowed, downloads });
  const browser = {
    engine, display, downloads, version: opened.version,
    newTab: () => opened.newTab(browser),
    newWindow: () => opened.newWindow(browser),
    clipboard: () => readClipboard(display),
    async close() {
      await opened.close();
      await processesGone(home);
    },
  };
  browser.tab = opened.firstTab(browser);
  return browser;
}
