// The page's way into the Quillmark core: loads the WebAssembly module
// (quillmark-core.mjs and .wasm beside this file) and offers the session of
// web/capi/session_api.h as a JavaScript class. Strings go in and out as
// JavaScript strings, the settings file as its code page 932 bytes. No rule
// of the program lives here: every call is one call of the core.
import createQuillmarkCore from './quillmark-core.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// The options record's fields, as session_api.h numbers them.
const textOptions = { material: 0, unit: 1, scale: 2, fontName: 3 };
const flagOptions = { writeNum: 4, writeUnit: 5, asHtml: 6, autoScale: 7 };
const numberOptions = { width: 8, fontSize: 9 };

const captionNames = ['material', 'writeNum', 'writeUnit', 'asHtml',
  'autoScale', 'autoScaleAndWidth'];

const pasteOutcomes = ['done', 'notice', 'error'];
const timerOutcomes = ['rendered', null, 'failed', 'declined'];

export class Session {
  #core;
  #handle;
  #timer;
  #timerOn = false;
  #timerStarts = 0;

  // `timer`, when given, is the page's periodic 2000 ms timer: its start()
  // begins a fresh count (stopping a running one first is the session's
  // call, not the timer's) and its stop() ends it; at each expiry the page
  // calls timerExpired().
  constructor(core, timer = null) {
    this.#core = core;
    this.#timer = timer;
    this.#handle = core._quillmark_session_new();
    this.#syncTimer();
  }

  // Releases the session's memory; the object is unusable afterwards.
  dispose() {
    if (this.#timerOn) this.#timer?.stop();
    this.#core._quillmark_session_delete(this.#handle);
    this.#handle = 0;
  }

  get timerOn() { return this.#timerOn; }
  get fileBytesRead() { return this.#core._quillmark_session_file_bytes_read(); }

  setInitialHeaders() { this.#call('set_initial_headers'); }
  centreHeaders(labelWidth, valueWidth) {
    this.#call('centre_headers', labelWidth, valueWidth);
  }
  editCell(column, row, text) {
    this.#withText(text, (p, n) => this.#call('edit_cell', column, row, p, n));
  }
  cell(column, row) { return this.#textCall('cell', column, row); }
  keyReleased() { this.#call('key_released'); }

  // A paste of what the clipboard or a drop offers ({ text, html }, html
  // empty or left out when there is none): { outcome: 'done' | 'notice' |
  // 'error', message, replaced }, the message as the user is to see it,
  // empty when done, and the notice naming the characters that became "?",
  // empty when none did.
  paste({ text = '', html = '' }) {
    return this.#pasted(() => this.#withOffer(text, html, (...offer) =>
      this.#call('paste', ...offer)));
  }
  // A dropped file's first fileBytesRead bytes (a Uint8Array; that many
  // tell a file too large) and its name for the messages.
  pasteFile(name, bytes) {
    return this.#pasted(() => this.#withText(name, (n, nn) =>
      this.#withBytes(bytes, (b, bn) => this.#call('paste_file', n, nn, b, bn))));
  }
  // A drop of several files, refused as a paste's outcome.
  refuseSeveralFiles() {
    return this.#pasted(() => this.#call('refuse_several_files'));
  }
  // True when Ctrl+V in a cell pastes the offer into the cells from there.
  fillsCells({ text = '', html = '' }) {
    return this.#withOffer(text, html, (...offer) =>
      this.#core._quillmark_session_fills_cells(...offer)) !== 0;
  }
  // Ctrl+V in cell (column, row) of a block: as paste(), 'done' or 'error'.
  pasteIntoCells(column, row, { text = '', html = '' }) {
    return this.#pasted(() => this.#withOffer(text, html, (...offer) =>
      this.#call('paste_into_cells', column, row, ...offer)));
  }
  // The notice naming the characters of a typed text that become "?",
  // empty when all have a code page 932 form.
  typedNotice(text) {
    this.#withText(text, (p, n) => this.#call('typed_notice', p, n));
    return this.#result();
  }
  clear() { this.#call('clear'); }
  undo() { return this.#call('undo') !== 0; }

  // { material, unit, scale, fontName, writeNum, writeUnit, asHtml,
  //   autoScale, width, fontSize }
  options() {
    const options = {};
    for (const [name, id] of Object.entries(textOptions)) {
      options[name] = this.#textCall('option_text', id);
    }
    for (const [name, id] of Object.entries(flagOptions)) {
      options[name] = this.#call('option_number', id) !== 0;
    }
    for (const [name, id] of Object.entries(numberOptions)) {
      options[name] = this.#call('option_number', id);
    }
    return options;
  }
  // The options with the given fields changed, as the controls now show
  // them.
  setOptions(changes) {
    const o = { ...this.options(), ...changes };
    this.#withText(o.material, (m, mn) =>
      this.#withText(o.unit, (u, un) =>
        this.#withText(o.scale, (s, sn) =>
          this.#withText(o.fontName, (f, fn) =>
            this.#call('set_options', m, mn, u, un, s, sn, f, fn,
              o.writeNum ? 1 : 0, o.writeUnit ? 1 : 0, o.asHtml ? 1 : 0,
              o.autoScale ? 1 : 0, o.width, o.fontSize)))));
  }
  scaleLabelCaption() { return this.#textCall('scale_label_caption'); }
  unitControlsEnabled() { return this.#call('unit_controls_enabled') !== 0; }
  scaleFieldEnabled() { return this.#call('scale_field_enabled') !== 0; }
  widthFieldEnabled() { return this.#call('width_field_enabled') !== 0; }

  // { outcome: 'rendered' | 'declined' | 'failed', message }: after
  // 'rendered' the pane holds the chart; 'failed' brings the error as the
  // user is to see it.
  timerExpired() {
    const outcome = this.#call('timer_expired');
    return { outcome: timerOutcomes[outcome], message: this.#result() };
  }
  setPaneText(text) {
    this.#withText(text, (p, n) => this.#call('set_pane_text', p, n));
  }
  paneText() { return this.#textCall('pane_text'); }
  copyText() { return this.#textCall('copy_text'); }
  copyHtml() { return this.#textCall('copy_html'); }

  // `bytes` (a Uint8Array) is a settings file in code page 932; a missing
  // font name gives `currentFontName`.
  loadSettings(bytes, currentFontName) {
    this.#withBytes(bytes, (b, bn) =>
      this.#withText(currentFontName, (f, fn) =>
        this.#call('load_settings', b, bn, f, fn)));
  }
  // The settings file as the session writes it into `bytes` (the file kept
  // so far, if any): a Uint8Array of code page 932.
  writeSettings(bytes = new Uint8Array()) {
    this.#withBytes(bytes, (b, bn) => this.#call('write_settings', b, bn));
    return this.#resultBytes().slice();
  }

  // The settings file as a text, for a store of texts: written into the
  // text kept so far, and loaded back.
  writeSettingsText(kept = '') {
    this.#withText(kept, (p, n) => this.#call('write_settings_text', p, n));
    return this.#result();
  }
  loadSettingsText(text, currentFontName) {
    this.#withText(text, (t, tn) =>
      this.#withText(currentFontName, (f, fn) =>
        this.#call('load_settings_text', t, tn, f, fn)));
  }

  #pasted(paste) {
    const outcome = pasteOutcomes[paste()];
    const message = this.#result();
    const replaced = this.#textCall('replaced_notice');
    return { outcome, message, replaced };
  }

  #withOffer(text, html, use) {
    return this.#withText(text, (t, tn) =>
      this.#withText(html, (h, hn) => use(t, tn, h, hn)));
  }

  #call(name, ...args) {
    const value = this.#core[`_quillmark_session_${name}`](this.#handle, ...args);
    this.#syncTimer();
    return value;
  }

  // Stops the page's timer when the session switched it off, and starts it
  // afresh whenever the session started a fresh count.
  #syncTimer() {
    const on = this.#core._quillmark_session_timer_on(this.#handle) !== 0;
    const starts = this.#core._quillmark_session_timer_starts(this.#handle);
    if (this.#timerOn && (!on || starts !== this.#timerStarts)) {
      this.#timer?.stop();
    }
    if (on && (!this.#timerOn || starts !== this.#timerStarts)) {
      this.#timer?.start();
    }
    this.#timerOn = on;
    this.#timerStarts = starts;
  }

  #withText(text, use) { return this.#withBytes(encoder.encode(text), use); }

  #withBytes(bytes, use) {
    const pointer = this.#core._malloc(Math.max(bytes.length, 1));
    this.#core.HEAPU8.set(bytes, pointer);
    try {
      return use(pointer, bytes.length);
    } finally {
      this.#core._free(pointer);
    }
  }

  // The result buffer, read after the call that filled it: memory may have
  // grown meanwhile, which replaces HEAPU8.
  #resultBytes() {
    const pointer = this.#core._quillmark_session_result(this.#handle);
    const length = this.#core._quillmark_session_result_length(this.#handle);
    return this.#core.HEAPU8.subarray(pointer, pointer + length);
  }
  #result() { return decoder.decode(this.#resultBytes()); }
  #textCall(name, ...args) {
    this.#call(name, ...args);
    return this.#result();
  }
}

// The NUL-terminated UTF-8 text at `pointer`.
function cString(core, pointer) {
  return decoder.decode(core.HEAPU8.subarray(pointer, core.HEAPU8.indexOf(0, pointer)));
}

// Loads the module. `moduleOptions` go to emscripten's module factory: node,
// whose fetch() takes no file path, passes the module's bytes as
// `wasmBinary`.
export async function loadQuillmark(moduleOptions = {}) {
  const core = await createQuillmarkCore(moduleOptions);
  return {
    newSession: (timer = null) => new Session(core, timer),
    // The option controls' captions, by the names of the fields they
    // caption (autoScaleAndWidth: the label after the automatic scale's
    // button).
    // The timer's period in milliseconds, and the table's data rows.
    timerInterval: core._quillmark_session_timer_interval(),
    dataRows: core._quillmark_session_data_rows(),
    captions: Object.fromEntries(captionNames.map((name, id) =>
      [name, cString(core, core._quillmark_session_caption(id))])),
  };
}
