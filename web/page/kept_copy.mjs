// The table and the options the page keeps in the browser between visits,
// shared by every tab and window of the page in one browser profile: the
// localStorage item "quillmark.INI", the settings file's text (the
// session's, same keys, values and order) after a first line that names
// the write and the write it was made on:
//   "; write <16 hexadecimal digits> on <16 hexadecimal digits, or none>"
// A line before the first section is never read as an entry, so the text
// stays a settings file the desktop reads.
//
// What a tab does with it, so that no tab loses another's work:
// - It writes only after an edit of its own: half a second after the first
//   edit not yet written, so that steady typing is kept as it goes, or at
//   once when the page is hidden or left with an edit not yet written.
//   Nothing else writes: opening, hiding or leaving a tab that changed
//   nothing never does. Each write is one setItem, made on the write the
//   tab's screen comes from (its own last write, or the last one it took).
// - A tab's rows count as unsaved while it has an edit not yet written, and
//   from the moment another tab's write replaced its own last write without
//   being made on it, until its own next write.
// - Another tab's write made on the one this tab's screen comes from is
//   taken at once, unless this tab has an edit not yet written: the table,
//   the options and the chart are redrawn from it.
// - Another tab's write made on something else is taken at once as well by
//   a tab that has nothing unsaved and whose screen comes from a write it
//   took; but if it replaced this tab's own last write, this tab keeps its
//   rows on the screen and says so in its notice (`words.replaced`); its
//   next edit writes them back.
// - When two tabs both have edits, the later write wins: a tab with an edit
//   not yet written that sees another tab's write writes its own at once,
//   and the other tab, whose write it replaced, says so.
// A write already replaced by a later one is passed over: only the latest
// write is held against the tab's own.
//
// It never touches what the page shows: taking a write loads it into the
// session and calls `taken`, which redraws.

export const storageKey = 'quillmark.INI';
const writeDelayMs = 500;

// Words of the page's own.
export const words = {
  refused: 'ブラウザーに表と設定を保存できません（保存領域がいっぱいか、' +
    '保存が許可されていません）。入力はこのまま使えます。残すには「設定を保存」で' +
    'ファイルに保存してください。',
  replaced: '別のタブかウィンドウが、このブラウザーに残す表と設定を書き換えました。' +
    'このタブの表と設定は、この画面にしか残っていません。残すには「設定を保存」で' +
    'ファイルに保存するか、このタブで表か設定を変更してください（このタブの内容で' +
    '書き換えます）。',
};

const markPattern = /^; write ([0-9a-f]{16}) on ([0-9a-f]{16}|none)\r\n/;

// The kept item as { id, base, text }: the write's name, the name of the
// one it was made on ('' for none), and the settings text. A text without
// the first line (as older pages wrote it) is a write of no name.
export function parseKept(item) {
  const mark = markPattern.exec(item);
  if (!mark) return { id: '', base: '', text: item };
  return { id: mark[1], base: mark[2] === 'none' ? '' : mark[2], text: item.slice(mark[0].length) };
}

export function formatKept({ id, base, text }) {
  return `; write ${id} on ${base || 'none'}\r\n${text}`;
}

function newWriteId() {
  const [high, low] = crypto.getRandomValues(new Uint32Array(2));
  return high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0');
}

export class KeptCopy {
  #session;
  #storage;
  #window;
  #say;
  #taken;
  // What the screen comes from: the kept write's name and its settings text.
  #base = '';
  #keptText = '';
  // The write the screen comes from is this tab's own.
  #own = false;
  // An edit not yet written, and its write's timer.
  #edited = false;
  #timer = 0;
  // This tab's own last write was replaced by one not made on it.
  #replaced = false;
  #refusedSaid = false;

  // `session`: the page's session (quillmark.mjs); `say(text)`: shows a
  // notice; `taken()`: redraws the table, the options and the chart after
  // another tab's write was loaded into the session. `storage` and `window`
  // are the browser's localStorage and window unless given; the window's
  // timers time the writes.
  constructor({ session, say, taken, storage = globalThis.localStorage, window = globalThis }) {
    this.#session = session;
    this.#say = say;
    this.#taken = taken;
    this.#storage = storage;
    this.#window = window;
    window.addEventListener('storage', (event) => this.#otherWrote(event));
    window.addEventListener('pagehide', () => this.flush());
    const { document } = window;
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.flush();
    });
    // A page brought back from the browser's history cache heard no write
    // meanwhile.
    window.addEventListener('pageshow', (event) => {
      if (event.persisted) this.#consider(this.#read());
    });
  }

  // Loads the kept table and options into the session: what the page opens
  // with. A browser that refuses its storage gets the notice, and the page
  // opens as on a first visit.
  load() {
    const kept = parseKept(this.#read() ?? '');
    this.#base = kept.id;
    this.#keptText = kept.text;
    this.#session.loadSettingsText(kept.text);
  }

  // An edit of this tab's own: written, with any others made meanwhile,
  // half a second after the first edit not yet written.
  edited() {
    this.#edited = true;
    if (!this.#timer) this.#timer = this.#window.setTimeout(() => this.#write(), writeDelayMs);
  }

  // Writes the edit not yet written, if there is one.
  flush() {
    if (this.#edited) this.#write();
  }

  // One setItem: the session's settings written into the text kept so far.
  // A refused one leaves the edit unwritten, and says so once until a write
  // succeeds again.
  #write() {
    this.#window.clearTimeout(this.#timer);
    this.#timer = 0;
    const text = this.#session.writeSettingsText(this.#keptText);
    const id = newWriteId();
    try {
      this.#storage.setItem(storageKey, formatKept({ id, base: this.#base, text }));
    } catch {
      if (!this.#refusedSaid) this.#say(words.refused);
      this.#refusedSaid = true;
      return;
    }
    this.#refusedSaid = false;
    this.#base = id;
    this.#keptText = text;
    this.#own = true;
    this.#edited = false;
    this.#replaced = false;
  }

  #read() {
    try {
      return this.#storage.getItem(storageKey);
    } catch {
      this.#say(words.refused);
      this.#refusedSaid = true;
      return null;
    }
  }

  #otherWrote(event) {
    if (event.key !== storageKey || event.newValue === null) return;
    if (event.storageArea && event.storageArea !== this.#storage) return;
    this.#consider(event.newValue, () => this.#read() === event.newValue);
  }

  // Another tab's write `item`; `latest()` tells whether no later write has
  // replaced it since.
  #consider(item, latest = () => true) {
    if (item === null) return;
    const write = parseKept(item);
    if (write.id === this.#base && write.text === this.#keptText) return;
    if (this.#edited) {
      this.#write();
    } else if (write.base === this.#base) {
      this.#take(write);
    } else if (!latest() || this.#replaced) {
      // Passed over: a later write follows, or the notice was given.
    } else if (this.#own) {
      this.#replaced = true;
      this.#say(words.replaced);
    } else {
      this.#take(write);
    }
  }

  #take(write) {
    this.#base = write.id;
    this.#keptText = write.text;
    this.#own = false;
    this.#replaced = false;
    this.#session.loadSettingsText(write.text);
    this.#taken();
  }
}
