// The page's way into the Quillmark core: loads the WebAssembly module
// (quillmark-core.mjs and .wasm beside this file) and offers the session of
// web/capi/session_api.h as a JavaScript class. Strings go in and out as
// JavaScript strings, the settings file as its code page 932 bytes. No rule
// of the program lives here: every call is one call of the core, and the
// numbers of its enums come from the header through quillmark-enums.mjs,
// which the build makes.
import createQuillmarkCore from './quillmark-core.mjs';
import { Caption, Flavour, Kind, Option, Platform } from './quillmark-enums.mjs';

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

const kindNames = Object.fromEntries(
  Object.entries(Kind).map(([name, value]) => [value, name]));
const textOptions = ['material', 'unit', 'scale', 'fontName'];
const flagOptions = ['writeNum', 'writeUnit', 'asHtml', 'autoScale'];
const numberOptions = ['width', 'fontSize'];

// Runs `use` on a copy of `bytes` in the module's memory: its pointer and
// length.
function withBytes(core, bytes, use) {
  const pointer = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, pointer);
  try {
    return use(pointer, bytes.length);
  } finally {
    core._free(pointer);
  }
}

function withText(core, text, use) {
  return withBytes(core, encoder.encode(text), use);
}

// Reads a result of the core and releases it: { kind, message, replaced,
// changed }, `kind` one of Kind's names ('done', 'notice', 'error',
// 'cellEditor'), `message` the text to show or the text the call read, and
// `replaced` the notice naming the characters that became "?", or ''. The
// memory is read after the call that filled it: it may have grown
// meanwhile, which replaces HEAPU8.
function take(core, result, { bytes = false } = {}) {
  const read = (pointer, length) => core.HEAPU8.subarray(pointer, pointer + length);
  try {
    const text = read(core._quillmark_result_text(result),
      core._quillmark_result_text_length(result));
    return {
      kind: kindNames[core._quillmark_result_kind(result)],
      message: bytes ? text.slice() : decoder.decode(text),
      replaced: decoder.decode(read(core._quillmark_result_replaced(result),
        core._quillmark_result_replaced_length(result))),
      changed: core._quillmark_result_changed(result) !== 0,
    };
  } finally {
    core._quillmark_result_delete(result);
  }
}

function platformNumber(name) {
  return Object.hasOwn(Platform, name) ? Platform[name] : Platform.linux;
}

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

  setInitialHeaders() { this.#call('set_initial_headers'); }
  centreHeaders(labelWidth, valueWidth) {
    this.#call('centre_headers', labelWidth, valueWidth);
  }
  // A typed cell: its result's message is the cell as the session holds it.
  editCell(column, row, text) {
    return this.#withText(text, (p, n) => this.#result('edit_cell', column, row, p, n));
  }
  cell(column, row) { return this.#text('cell', column, row); }
  keyReleased() { this.#call('key_released'); }

  // Each command below gives a result as take() reads it.
  // A paste of what the clipboard offers: { text, html }, html empty or left
  // out when there is none.
  paste(offered) {
    this.#offer(offered);
    return this.#result('paste');
  }
  // A drop of `files` files; `file` ({ name, bytes }, bytes a Uint8Array of
  // the first droppedFileBytesRead bytes) is the one read when
  // dropReadsFile(files), and `offered` the text and HTML it brings.
  drop(files, { file = null, offered = {} } = {}) {
    this.#offer(offered, file);
    return this.#result('drop', files);
  }
  // Ctrl+V in cell (column, row): kind 'cellEditor' leaves it to the cell.
  pasteIntoCell(column, row, offered) {
    this.#offer(offered);
    return this.#result('paste_into_cell', column, row);
  }
  clear() { return this.#result('clear'); }
  // Ctrl+Z in the grid: kind 'cellEditor' leaves it to the cell's own undo
  // of what was typed into it.
  undoInGrid(editorHasTyping) {
    return this.#result('undo_in_grid', editorHasTyping ? 1 : 0);
  }

  // { material, unit, scale, fontName, writeNum, writeUnit, asHtml,
  //   autoScale, width, fontSize }
  options() {
    const options = {};
    for (const name of textOptions) {
      options[name] = this.#text('option_text', Option[name]);
    }
    for (const name of flagOptions) {
      options[name] = this.#call('option_number', Option[name]) !== 0;
    }
    for (const name of numberOptions) {
      options[name] = this.#call('option_number', Option[name]);
    }
    return options;
  }
  // One option as its control now shows it: a text (the width by its
  // field's text) or a flag. For a text, the result's message is what the
  // control is to show.
  setOption(name, value) {
    if (flagOptions.includes(name)) {
      this.#call('set_flag_option', Option[name], value ? 1 : 0);
      return null;
    }
    return this.#withText(String(value), (p, n) =>
      this.#result('set_text_option', Option[name], p, n));
  }
  scaleLabelCaption() { return this.#text('scale_label_caption'); }
  unitControlsEnabled() { return this.#call('unit_controls_enabled') !== 0; }
  scaleFieldEnabled() { return this.#call('scale_field_enabled') !== 0; }
  widthFieldEnabled() { return this.#call('width_field_enabled') !== 0; }

  // After a result that changed, the pane holds the chart.
  timerExpired() { return this.#result('timer_expired'); }
  // The result's message is the pane as the session holds it.
  setPaneText(text) {
    return this.#withText(text, (p, n) => this.#result('set_pane_text', p, n));
  }
  paneText() { return this.#text('pane_text'); }
  // The copy for the platform the page runs on ('windows', 'macOs' or
  // 'linux'; another name is taken for 'linux'): its line ends and its
  // HTML's first font follow it.
  copyText(platform) { return this.#text('copy_text', platformNumber(platform)); }
  copyHtml(platform) { return this.#text('copy_html', platformNumber(platform)); }

  // `bytes` (a Uint8Array) is a settings file in code page 932.
  loadSettings(bytes) {
    withBytes(this.#core, bytes, (b, n) => this.#call('load_settings', b, n));
  }
  // A settings file the user opened: { name, bytes }, bytes its first
  // settingsFileBytesRead bytes.
  openSettingsFile(file) {
    this.#offer({}, file);
    return this.#result('open_settings_file');
  }
  // The settings file as the session writes it into `bytes` (the file kept
  // so far, if any): a Uint8Array of code page 932.
  writeSettings(bytes = new Uint8Array()) {
    return withBytes(this.#core, bytes, (b, n) => take(this.#core,
      this.#call('write_settings', b, n), { bytes: true })).message;
  }
  // The settings file as a text, for a store of texts: written into the
  // text kept so far, and loaded back.
  writeSettingsText(kept = '') {
    return this.#withText(kept, (p, n) => this.#text('write_settings_text', p, n));
  }
  loadSettingsText(text) {
    this.#withText(text, (p, n) => this.#call('load_settings_text', p, n));
  }

  // The bytes go straight into the room the session makes for them; the
  // memory is read after the call, which may have grown it.
  #offer({ text = '', html = '' }, file = null) {
    const give = (flavour, bytes) => {
      const room = this.#call('offer', flavour, bytes.length);
      this.#core.HEAPU8.set(bytes, room);
    };
    give(Flavour.text, encoder.encode(text));
    give(Flavour.html, encoder.encode(html));
    give(Flavour.fileName, encoder.encode(file?.name ?? ''));
    give(Flavour.fileBytes, file?.bytes ?? new Uint8Array());
  }

  #withText(text, use) { return withText(this.#core, text, use); }

  #call(name, ...args) {
    const value = this.#core[`_quillmark_session_${name}`](this.#handle, ...args);
    this.#syncTimer();
    return value;
  }

  // A call that gives a result, read as take() reads it.
  #result(name, ...args) { return take(this.#core, this.#call(name, ...args)); }
  #text(name, ...args) { return this.#result(name, ...args).message; }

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
}

// Loads the module. `moduleOptions` go to emscripten's module factory: node,
// whose fetch() takes no file path, passes the module's bytes as
// `wasmBinary`.
export async function loadQuillmark(moduleOptions = {}) {
  const core = await createQuillmarkCore(moduleOptions);
  const text = (result) => take(core, result).message;
  return {
    newSession: (timer = null) => new Session(core, timer),
    // The option controls' captions, by the names of the fields they
    // caption.
    captions: Object.fromEntries(Object.entries(Caption).map(([name, value]) =>
      [name, text(core._quillmark_caption(value))])),
    // A message of the page's own as `kind` ('notice' or 'error') shows it.
    shown: (kind, message) => withText(core, message, (p, n) =>
      text(core._quillmark_shown_message(Kind[kind], p, n))),
    // The confirmation a copy shows, and for how many milliseconds.
    copiedNotice: text(core._quillmark_copied_notice()),
    copiedNoticeMs: core._quillmark_copied_notice_ms(),
    // The timer's period in milliseconds, and the table's data rows.
    timerInterval: core._quillmark_timer_interval(),
    dataRows: core._quillmark_data_rows(),
    // The output pane's font size in CSS pixels for a size in points.
    paneFontPixels: (points) => core._quillmark_pane_font_pixels(points),
    dropReadsFile: (files) => core._quillmark_drop_reads_file(files) !== 0,
    // How many bytes of a dropped file and of an opened settings file to
    // hand over.
    droppedFileBytesRead: core._quillmark_dropped_file_bytes_read(),
    settingsFileBytesRead: core._quillmark_settings_file_bytes_read(),
  };
}
