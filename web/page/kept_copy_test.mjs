// The kept copy's rules under node, with tabs of one profile as a browser
// has them: one storage, whose every setItem is heard, in order and after
// the writing task, by each other tab's window as a storage event. Time
// moves only when a test moves it. A tab's session holds its table as the
// text of row 1's label. The real tabs and
// windows of each browser are tests/browser/tabs.test.mjs.
//
// Usage: node web/page/kept_copy_test.mjs
import assert from 'node:assert/strict';
import { webcrypto } from 'node:crypto';
import { test } from 'node:test';
import { KeptCopy, formatKept, parseKept, storageKey, words } from './kept_copy.mjs';

// The page names its writes with the browser's crypto, which Node.js 18
// has only as a module.
globalThis.crypto ??= webcrypto;

// The tabs' timers, on a clock that moves only by tick().
class Clock {
  now = 0;
  timers = new Map();
  next = 1;

  setTimeout = (run, ms) => {
    this.timers.set(this.next, { run, at: this.now + ms });
    return this.next++;
  };

  clearTimeout = (id) => this.timers.delete(id);

  tick(ms) {
    this.now += ms;
    for (const [id, timer] of [...this.timers].sort(([, x], [, y]) => x.at - y.at)) {
      if (timer.at > this.now || !this.timers.has(id)) continue;
      this.timers.delete(id);
      timer.run();
    }
  }
}

// One browser profile: the storage its tabs share.
class Profile {
  constructor(item = null) {
    this.clock = new Clock();
    this.items = new Map(item === null ? [] : [[storageKey, item]]);
    this.tabs = [];
    this.writes = 0;
    this.refusing = false;
    this.queued = [];
  }

  storageFor(tab) {
    return {
      getItem: (key) => this.items.get(key) ?? null,
      setItem: (key, value) => {
        if (this.refusing) throw new Error('QuotaExceededError');
        const oldValue = this.items.get(key) ?? null;
        this.items.set(key, value);
        ++this.writes;
        for (const other of this.tabs.filter((t) => t !== tab)) {
          this.queued.push(() => other.window.dispatchEvent(Object.assign(new Event('storage'),
            { key, oldValue, newValue: value, storageArea: other.storage })));
        }
      },
    };
  }

  // Delivers the storage events heard so far, and those they cause.
  deliver() {
    while (this.queued.length > 0) this.queued.shift()();
  }

  get kept() { return parseKept(this.items.get(storageKey)); }

  open(name) {
    const tab = new Tab(this, name);
    this.tabs.push(tab);
    return tab;
  }
}

class Tab {
  constructor(profile, name) {
    this.name = name;
    this.notices = [];
    this.redraws = 0;
    this.label = '';
    const tab = this;
    const session = {
      writeSettingsText: () => `[Table]\r\n1,0=${tab.label}\r\n`,
      loadSettingsText: (text) => { tab.label = /1,0=(.*)\r\n/.exec(text)?.[1] ?? ''; },
    };
    this.window = Object.assign(new EventTarget(),
      { setTimeout: profile.clock.setTimeout, clearTimeout: profile.clock.clearTimeout });
    this.window.document = Object.assign(new EventTarget(), { visibilityState: 'visible' });
    this.storage = profile.storageFor(this);
    this.kept = new KeptCopy({
      session, storage: this.storage, window: this.window,
      say: (text) => this.notices.push(text),
      taken: () => ++this.redraws,
    });
    this.kept.load();
  }

  type(label) {
    this.label = label;
    this.kept.edited();
  }

  // Types `label` and writes it at once, as leaving the page does.
  typeAndLeave(label) {
    this.type(label);
    this.window.dispatchEvent(new Event('pagehide'));
  }

  hide() {
    this.window.document.visibilityState = 'hidden';
    this.window.document.dispatchEvent(new Event('visibilitychange'));
  }
}

const keptItem = (label) =>
  formatKept({ id: '00000000000000aa', base: '', text: `[Table]\r\n1,0=${label}\r\n` });

test('the kept item is the settings text after a line that no load reads as an entry', () => {
  const item = formatKept({ id: '0123456789abcdef', base: '', text: '[Table]\r\n1,0=A\r\n' });
  assert.equal(item, '; write 0123456789abcdef on none\r\n[Table]\r\n1,0=A\r\n');
  assert.deepEqual(parseKept(item), { id: '0123456789abcdef', base: '', text: '[Table]\r\n1,0=A\r\n' });
  assert.deepEqual(parseKept('[Table]\r\n1,0=A\r\n'), { id: '', base: '', text: '[Table]\r\n1,0=A\r\n' },
    'an older page\'s item');
});

test('a tab that changed nothing never writes: not when hidden, not when left', () => {
  const profile = new Profile(keptItem('kept'));
  const tab = profile.open('a');
  assert.equal(tab.label, 'kept');
  tab.hide();
  tab.window.dispatchEvent(new Event('pagehide'));
  assert.equal(profile.writes, 0);
});

test('edits are written half a second after the first one, or at once when the page is hidden',
    () => {
  const profile = new Profile();
  const tab = profile.open('a');
  tab.type('A');
  profile.clock.tick(400);
  tab.type('AB');
  profile.clock.tick(99);
  assert.equal(profile.writes, 0);
  profile.clock.tick(1);
  assert.equal(profile.writes, 1, 'steady typing is kept as it goes');
  assert.equal(parseKept(profile.items.get(storageKey)).text, '[Table]\r\n1,0=AB\r\n');
  tab.type('ABC');
  tab.hide();
  assert.equal(profile.writes, 2);
  profile.clock.tick(1000);
  tab.window.dispatchEvent(new Event('pagehide'));
  assert.equal(profile.writes, 2, 'written once');
});

test('each write names the write it was made on', () => {
  const profile = new Profile(keptItem('kept'));
  const tab = profile.open('a');
  tab.typeAndLeave('A');
  const first = profile.kept;
  assert.equal(first.base, '00000000000000aa');
  assert.match(first.id, /^[0-9a-f]{16}$/);
  tab.typeAndLeave('B');
  assert.equal(profile.kept.base, first.id);
});

// Three tabs of one profile, opened on the same kept table: what each
// shows afterwards, how often it redrew for another tab's write, what it
// said, and what is kept.
const cases = [
  {
    name: 'tabs with nothing unsaved take another tab\'s write at once',
    run: ({ b, profile }) => {
      b.typeAndLeave('B');
      profile.deliver();
    },
    labels: { a: 'B', b: 'B', c: 'B' }, redraws: { a: 1, b: 0, c: 1 }, notices: {}, kept: 'B',
  },
  {
    name: 'an older tab closed without an edit keeps what a newer one typed',
    run: ({ a, b, profile }) => {
      b.typeAndLeave('B');
      profile.deliver();
      a.hide();
      a.window.dispatchEvent(new Event('pagehide'));
    },
    labels: { a: 'B', b: 'B', c: 'B' }, redraws: { a: 1, b: 0, c: 1 }, notices: {}, kept: 'B',
  },
  {
    name: 'tabs that take turns each take the others\' writes',
    run: ({ a, b, profile }) => {
      a.typeAndLeave('A');
      profile.deliver();
      b.typeAndLeave('AB');
      profile.deliver();
      a.typeAndLeave('ABA');
      profile.deliver();
    },
    labels: { a: 'ABA', b: 'ABA', c: 'ABA' }, redraws: { a: 1, b: 2, c: 3 }, notices: {},
    kept: 'ABA',
  },
  {
    name: 'both with edits: the later write wins, and the other tab says so and keeps its rows',
    run: ({ a, b, profile }) => {
      b.type('B');
      a.typeAndLeave('A');
      profile.deliver();
    },
    labels: { a: 'A', b: 'B', c: 'B' }, redraws: { a: 0, b: 0, c: 2 },
    notices: { a: [words.replaced] }, kept: 'B',
  },
  {
    name: 'two writes at once: the one written last wins, the other tab says so',
    run: ({ a, b, profile }) => {
      a.typeAndLeave('A');
      b.typeAndLeave('B');
      profile.deliver();
    },
    labels: { a: 'A', b: 'B', c: 'B' }, redraws: { a: 0, b: 0, c: 2 },
    notices: { a: [words.replaced] }, kept: 'B',
  },
  {
    name: 'a replaced tab passes over later writes until its next edit writes its rows back',
    run: ({ a, b, profile }) => {
      a.typeAndLeave('A');
      b.typeAndLeave('B');
      profile.deliver();
      b.typeAndLeave('BB');
      profile.deliver();
      a.typeAndLeave('A2');
      profile.deliver();
    },
    labels: { a: 'A2', b: 'BB', c: 'A2' }, redraws: { a: 0, b: 0, c: 4 },
    notices: { a: [words.replaced], b: [words.replaced] }, kept: 'A2',
  },
  {
    name: 'a tab with an edit not yet written writes it over another\'s write at once',
    run: ({ a, b, c, profile }) => {
      a.typeAndLeave('A');
      profile.deliver();
      b.type('AB');
      c.typeAndLeave('AC');
      profile.deliver();
    },
    labels: { a: 'AB', b: 'AB', c: 'AC' }, redraws: { a: 2, b: 1, c: 1 },
    notices: { c: [words.replaced] }, kept: 'AB',
  },
  {
    name: 'a write made on one already replaced is passed over; the latest is held',
    run: ({ a, b, c, profile }) => {
      c.typeAndLeave('C');
      profile.deliver();
      a.type('CA');
      b.type('CB');
      a.window.dispatchEvent(new Event('pagehide'));
      b.window.dispatchEvent(new Event('pagehide'));
      profile.deliver();
    },
    labels: { a: 'CA', b: 'CB', c: 'CB' }, redraws: { a: 1, b: 1, c: 2 },
    notices: { a: [words.replaced] }, kept: 'CB',
  },
];

for (const c of cases) {
  test(c.name, () => {
    const profile = new Profile(keptItem('kept'));
    const tabs = { a: profile.open('a'), b: profile.open('b'), c: profile.open('c') };
    c.run({ ...tabs, profile });
    for (const [name, tab] of Object.entries(tabs)) {
      assert.equal(tab.label, c.labels[name], `what ${name} shows`);
      assert.equal(tab.redraws, c.redraws[name], `${name}'s redraws`);
      assert.deepEqual(tab.notices, c.notices[name] ?? [], `${name}'s notices`);
    }
    assert.equal(profile.kept.text, `[Table]\r\n1,0=${c.kept}\r\n`, 'what is kept');
  });
}

test('an older page\'s item is taken by a tab with nothing of its own, and written over', () => {
  const profile = new Profile('[Table]\r\n1,0=old\r\n');
  const tab = profile.open('a');
  assert.equal(tab.label, 'old');
  const older = profile.storageFor(null);
  older.setItem(storageKey, '[Table]\r\n1,0=older page\r\n');
  profile.deliver();
  assert.equal(tab.label, 'older page');
  tab.typeAndLeave('A');
  assert.deepEqual(profile.kept.text, '[Table]\r\n1,0=A\r\n');
});

test('a refused write says so once, and the edit stays unwritten: no write is taken over it', () => {
  const profile = new Profile(keptItem('kept'));
  const a = profile.open('a');
  const b = profile.open('b');
  profile.refusing = true;
  a.typeAndLeave('A');
  a.typeAndLeave('AA');
  assert.deepEqual(a.notices, [words.refused]);
  profile.refusing = false;
  b.typeAndLeave('B');
  profile.deliver();
  // a, with its edit unwritten, writes it at once: its write is the later.
  assert.equal(a.label, 'AA');
  assert.equal(profile.kept.text, '[Table]\r\n1,0=AA\r\n');
  assert.deepEqual(b.notices, [words.replaced]);
});

test('a page brought back from the history cache takes what was written meanwhile', () => {
  const profile = new Profile(keptItem('kept'));
  const a = profile.open('a');
  const b = profile.open('b');
  b.typeAndLeave('B');
  profile.queued.length = 0;  // a, in the cache, heard nothing
  a.window.dispatchEvent(Object.assign(new Event('pageshow'), { persisted: true }));
  assert.equal(a.label, 'B');
  assert.equal(a.redraws, 1);
});
