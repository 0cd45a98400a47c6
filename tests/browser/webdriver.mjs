// The few commands of classic WebDriver (HTTP and JSON) that the browser
// tests send to WebKitWebDriver, Debian's driver of WebKitGTK's
// MiniBrowser. Debian builds it without WebDriver BiDi, so no BiDi client
// (puppeteer's) can drive it, and these dozen calls do not earn a client
// library of their own.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

// The keys of WebDriver's key actions, by the names the tests use.
const keyCodes = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003',
  Delete: '\uE017', Home: '\uE011', End: '\uE010', Space: ' ',
  ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
  PageUp: '\uE00E', PageDown: '\uE00F', F2: '\uE032',
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D',
};

// The WebDriver value of the key `name` ("Enter", "a", "東").
export function keyCode(name) {
  return keyCodes[name] ?? (name.length === 1 ? name : name.toLowerCase());
}

// A port no one listens on now, for the driver to take.
async function freePort() {
  const server = createServer();
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise(resolve => server.close(resolve));
  return port;
}

// Starts WebKitWebDriver with `env`. Resolves once it answers.
export async function startDriver(env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`],
      { env, stdio: ['ignore', 'ignore', 'ignore'] });
  let exited = null;
  driver.on('exit', code => { exited = code; });
  // Ends with node, as a test that timed out leaves it running.
  const end = () => driver.kill();
  process.on('exit', end);
  driver.on('exit', () => process.off('exit', end));
  const url = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    if (exited !== null) throw new Error(`WebKitWebDriver ended with status ${exited}`);
    try {
      await fetch(`${url}/status`);
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }
  return {
    url,
    async stop() {
      if (exited !== null) return;
      const ended = new Promise(resolve => driver.once('exit', resolve));
      driver.kill();
      await ended;
    },
  };
}

// A WebDriver session at the driver `url` with `capabilities`.
export async function newSession(url, capabilities) {
  const created = await command(url, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
  return new Session(url, created.sessionId, created.capabilities);
}

async function command(url, method, path, body) {
  const response = await fetch(url + path, {
    method,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) {
    throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
  }
  return value;
}

// The element reference WebDriver hands out and takes back.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

class Session {
  constructor(url, id, capabilities) {
    this.base = url;
    this.id = id;
    this.capabilities = capabilities;
  }

  send(method, path, body) {
    return command(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) { return this.send('POST', '/url', { url }); }
  reload() { return this.send('POST', '/refresh', {}); }
  title() { return this.send('GET', '/title'); }
  windows() { return this.send('GET', '/window/handles'); }
  currentWindow() { return this.send('GET', '/window'); }
  switchTo(handle) { return this.send('POST', '/window', { handle }); }
  // A window, not a tab: MiniBrowser never draws a tab in the background,
  // and an action sent to one waits for a frame that never comes.
  async newWindow() { return (await this.send('POST', '/window/new', { type: 'window' })).handle; }
  closeWindow() { return this.send('DELETE', '/window'); }
  setWindowRect(rect) { return this.send('POST', '/window/rect', rect); }
  end() { return this.send('DELETE', ''); }

  // Runs `source`, a function's text, with `arg` in the page; its result,
  // awaited when it is a promise.
  execute(source, arg) {
    return this.send('POST', '/execute/sync',
        { script: `return (${source})(arguments[0]);`, args: [arg ?? null] });
  }

  async element(selector) {
    const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
    return found[elementKey];
  }

  async sendKeysTo(selector, text) {
    const element = await this.element(selector);
    return this.send('POST', `/element/${element}/value`, { text });
  }

  // Moves the pointer to the point (x, y) of the viewport and clicks there
  // `count` times.
  click(x, y, count = 1) {
    const clicks = Array.from({ length: count }, () => [
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
    ]).flat();
    return this.perform([{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        ...clicks],
    }]);
  }

  // Presses `keys` (names as keyCode takes them) together: down in order,
  // up in reverse.
  pressTogether(keys) {
    const codes = keys.map(keyCode);
    return this.perform([{
      type: 'key', id: 'keyboard',
      actions: [...codes.map(value => ({ type: 'keyDown', value })),
        ...codes.reverse().map(value => ({ type: 'keyUp', value }))],
    }]);
  }

  async perform(actions) {
    await this.send('POST', '/actions', { actions });
    await this.send('DELETE', '/actions');
  }
}
