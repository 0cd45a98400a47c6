// The page's wiring: the window's controls in index.html turned into calls
// of the session core (quillmark.mjs) and its answers shown. No rule of the
// program lives here: what an edit changes, when the chart is drawn, what a
// paste or a drop gives, every message and the settings file are the
// core's, and what the browser keeps between visits is kept_copy.mjs's. It
// never sends anything over the network and never opens a modal box:
// messages go to the notice area, which takes no focus.
import { KeptCopy } from './kept_copy.mjs';
import { holdWhileFontLoads } from './pane_font.mjs';
import { loadQuillmark } from './quillmark.mjs';
import wasmBinary from './quillmark-core.wasm';

// The columns the pane shows beyond the chart's width: a number and a unit.
const paneNumberColumns = 12;

const $ = (id) => document.getElementById(id);
const cellInput = (column, row) => $(`${column === 0 ? 'label' : 'value'}-${row}`);

// Words of the page's own, for what only a browser can refuse.
const words = {
  clipboardRefused: 'ブラウザーがクリップボードの読み取りを許可しませんでした。' +
    '表とテキスト欄の外をクリックしてから Ctrl+V を押すと、表に貼り付けられます。',
  copyRefused: 'クリップボードを開くことができません',
  startFailed: 'Quillmark を起動できませんでした。このブラウザーで WebAssembly が使えないか、' +
    'ページのファイル（quillmark-page.js）が壊れています。',
};

let quillmark;
let session;
let kept;
let firstChartMarked = false;
// The text of the grid's current cell when it got the focus.
let editStart = '';
// The grid's current cell: its one stop in the page's Tab order.
let currentCell = null;
// True while the current cell's text is being changed in place (after F2,
// a double-click or a click into the cell): the keys that move the caret in
// a text then move it in the cell. Otherwise they move between cells.
let editingInPlace = false;
// True from an Esc in the grid to the next key: a Tab then leaves the grid.
let leavingGrid = false;
// True while an input method composes text in a cell.
let composing = false;
// The element that had the focus when the window lost it.
let focusLeftWithWindow = null;

// --- Messages ------------------------------------------------------------

// Shows the messages of the latest command; empty ones are left out.
function say(...messages) {
  const shown = messages.filter((m) => m.text);
  if (shown.length === 0) return;
  $('notice').replaceChildren(...shown.map(({ text, error }) => {
    const p = document.createElement('p');
    p.textContent = text;
    if (error) p.className = 'error';
    return p;
  }));
}

// A command's result: its message, an error shown as one, then the notice
// of the characters that became "?".
function sayOutcome({ kind, message, replaced }) {
  say({ text: message, error: kind === 'error' }, { text: replaced });
}

// --- The table, the pane and the options shown --------------------------

function buildGrid() {
  const body = $('grid').tBodies[0];
  for (let row = 1; row <= quillmark.dataRows; row++) {
    const tr = body.insertRow();
    for (const column of [0, 1]) {
      const input = document.createElement('input');
      input.id = `${column === 0 ? 'label' : 'value'}-${row}`;
      input.dataset.column = column;
      input.dataset.row = row;
      input.spellcheck = false;
      input.autocomplete = 'off';
      input.tabIndex = -1;
      input.setAttribute('aria-label', `${row} 行目の${column === 0 ? 'ラベル' : '数値'}`);
      tr.insertCell().append(input);
    }
  }
}

// A caption, with the access key of the control it names after it (before
// a closing colon), as the window writes the buttons' keys: "単位も記入(U)".
function showCaption(element, caption) {
  const key = (element.control ?? element.closest('label')?.control)?.accessKey;
  if (!key) {
    element.textContent = caption;
    return;
  }
  const colon = caption.endsWith('：') ? '：' : '';
  const mark = document.createElement('u');
  mark.textContent = key.toUpperCase();
  element.replaceChildren(caption.slice(0, caption.length - colon.length), '(', mark, ')',
    colon);
}

// The pane as wide as a chart of the default width with its number and
// unit, at the default font size, inside its frame and scroll bar.
function sizePane({ width, fontSize }) {
  const pane = $('output');
  const { paddingLeft, paddingRight } = getComputedStyle(pane);
  const frame = pane.offsetWidth - pane.clientWidth + parseFloat(paddingLeft) +
    parseFloat(paddingRight);
  const text = (width + paneNumberColumns) * quillmark.paneFontPixels(fontSize) / 2;
  // And a pixel for the caret after the longest line.
  pane.style.width = `${frame + text + 1}px`;
}

// The current cell's editor starts afresh from what the table now holds.
function showTable() {
  $('labelHeader').textContent = session.cell(0, 0);
  $('valueHeader').textContent = session.cell(1, 0);
  for (let row = 1; row <= quillmark.dataRows; row++) {
    for (const column of [0, 1]) cellInput(column, row).value = session.cell(column, row);
  }
  if (document.activeElement?.dataset.row) editStart = document.activeElement.value;
}

function showPane() {
  const text = session.paneText();
  if ($('output').value !== text) $('output').value = text;
}

function showOptions() {
  const o = session.options();
  $('material').value = o.material;
  $('unit').value = o.unit;
  $('scale').value = o.scale;
  $('width').value = o.width;
  $('writeNum').checked = o.writeNum;
  $('writeUnit').checked = o.writeUnit;
  $('asHtml').checked = o.asHtml;
  $(o.autoScale ? 'auto' : 'manual').checked = true;
  $('output').style.fontSize = `${quillmark.paneFontPixels(o.fontSize)}px`;
  showOptionStates();
}

function showOptionStates() {
  showCaption($('scaleLabel'), session.scaleLabelCaption());
  $('writeUnit').disabled = $('unit').disabled = !session.unitControlsEnabled();
  $('scale').disabled = !session.scaleFieldEnabled();
  $('width').disabled = !session.widthFieldEnabled();
  const width = session.options().width;
  $('output').style.setProperty('--wrap', width);
  $('output').classList.toggle('noWrapLine', width <= 0);
}

// A typed text as the session took it (the result of the call that took
// it): a control that shows other than what the session holds is set to
// what it is to show, and the characters that became "?" are named.
function keepTyped(input, result) {
  say({ text: result.replaced });
  if (input.value !== result.message) input.value = result.message;
}

// --- The timer -----------------------------------------------------------

// Each tick's mark replaces the one before: a table that declines ticks
// every 2 s for as long as the page stays open.
function tick() {
  performance.clearMarks('quillmark-tick');
  performance.mark('quillmark-tick');
  const result = session.timerExpired();
  if (result.changed) {
    showPane();
    performance.measure('quillmark-redraw', 'quillmark-tick');
    if (!firstChartMarked) {
      firstChartMarked = true;
      performance.mark('quillmark-first-chart');
    }
  }
  sayOutcome(result);
}

// The page's periodic timer as the session switches it.
const timer = {
  interval: 0,
  start() {
    clearInterval(this.interval);
    this.interval = setInterval(tick, quillmark.timerInterval);
  },
  stop() { clearInterval(this.interval); },
};

// --- Settings files --------------------------------------------------------

// Another tab's kept table and options, taken into the session.
function showTaken() {
  showTable();
  showOptions();
  tick();
}

function saveIniFile() {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([session.writeSettings()],
    { type: 'application/octet-stream' }));
  link.download = 'quillmark.INI';
  link.click();
  // Some browsers still read the address after click() has returned.
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function readFile(file, bytesRead) {
  return new Uint8Array(await file.slice(0, bytesRead).arrayBuffer());
}

async function openIniFile(file) {
  const bytes = await readFile(file, quillmark.settingsFileBytesRead);
  const result = session.openSettingsFile({ name: file.name, bytes });
  if (result.changed) {
    showTable();
    showOptions();
    tick();
    kept.edited();
  }
  sayOutcome(result);
}

// --- Pastes, drops and the copy ------------------------------------------

// A paste or a drop that changed nothing (a refused one) shows only its
// message: the grid stays scrolled where it was, and a cell's own undo
// keeps what was typed into it.
function showPaste(result) {
  if (result.changed) {
    showTable();
    showPane();
    $('gridBox').scrollTop = 0;
    kept.edited();
  }
  sayOutcome(result);
}

function offeredBy(data) {
  return { text: data.getData('text/plain'), html: data.getData('text/html') };
}

async function readClipboard() {
  const clipboard = navigator.clipboard;
  try {
    const offered = { text: '', html: '' };
    for (const item of await clipboard.read()) {
      if (item.types.includes('text/plain')) offered.text = await (await item.getType('text/plain')).text();
      if (item.types.includes('text/html')) offered.html = await (await item.getType('text/html')).text();
    }
    return offered;
  } catch {
    try {
      return { text: await clipboard.readText(), html: '' };
    } catch {
      return null;
    }
  }
}

async function pasteCommand() {
  const offered = await readClipboard();
  if (offered) showPaste(session.paste(offered));
  else say({ text: words.clipboardRefused });
}

// Ctrl+V in a cell: what the session leaves to the cell is the cell's own
// edit, which its input event takes.
function pasteIntoCell(event) {
  const { column, row } = event.target.dataset;
  const result = session.pasteIntoCell(Number(column), Number(row),
    offeredBy(event.clipboardData));
  if (result.kind === 'cellEditor') return;
  event.preventDefault();
  if (result.changed) {
    showTable();
    kept.edited();
  }
  sayOutcome(result);
}

// What the drop brings is taken before the file is read: the browser
// empties the drop's data once this handler has gone on waiting.
async function drop(event) {
  event.preventDefault();
  const { files } = event.dataTransfer;
  const count = files.length;
  const offered = offeredBy(event.dataTransfer);
  const first = files[0];
  const file = quillmark.dropReadsFile(count)
    ? { name: first.name, bytes: await readFile(first, quillmark.droppedFileBytesRead) }
    : null;
  showPaste(session.drop(count, { file, offered }));
}

// The copy event puts both flavours on the clipboard exactly as given; the
// Clipboard API would have Chromium rewrite the HTML into a document of its
// own, line ends included, so it is only the way out where the command is
// refused.
function copyByCommand(text, html) {
  const fill = (event) => {
    event.clipboardData.setData('text/plain', text);
    event.clipboardData.setData('text/html', html);
    event.preventDefault();
  };
  document.addEventListener('copy', fill, { once: true });
  const copied = document.execCommand('copy');
  document.removeEventListener('copy', fill);
  return copied;
}

// The platform the page runs on, as the browser names it: the copy's line
// ends and the first font its HTML names follow it.
function platform() {
  const name = navigator.userAgentData?.platform || navigator.platform || '';
  if (/^win/i.test(name)) return 'windows';
  if (/^mac/i.test(name)) return 'macOs';
  return 'linux';
}

// The copy's confirmation, as the window shows it: it goes by itself,
// unless another message has taken its place meanwhile.
function sayCopied() {
  say({ text: quillmark.copiedNotice });
  const shown = $('notice').lastElementChild;
  setTimeout(() => {
    if (shown.isConnected) shown.remove();
  }, quillmark.copiedNoticeMs);
}

async function copyCommand() {
  const text = session.copyText(platform());
  const html = session.copyHtml(platform());
  if (copyByCommand(text, html)) {
    sayCopied();
    return;
  }
  try {
    await navigator.clipboard.write([new ClipboardItem({
      'text/plain': new Blob([text], { type: 'text/plain' }),
      'text/html': new Blob([html], { type: 'text/html' }),
    })]);
    sayCopied();
  } catch {
    say({ text: quillmark.shown('error', words.copyRefused), error: true });
  }
}

// --- Wiring --------------------------------------------------------------

// One option as its control now shows it; a text control is then set to
// what it is to show.
function optionChanged(name, value, input = null) {
  const result = session.setOption(name, value);
  showOptionStates();
  kept.edited();
  if (input) keepTyped(input, result);
}

// --- The grid's keys ----------------------------------------------------

// The grid is one stop in the page's Tab order, its current cell, which
// holds the focus whenever the grid does. A cell that gets the focus has its
// text selected, so that typing replaces it, as in the window and in a
// spreadsheet; F2, a double-click or a click into the current cell changes
// its text in place instead, the caret at the end or where the click put it.
// The arrow keys, Home, End and Enter move between cells, and Tab from cell
// to cell as in the window, but in place Left, Right, Home and End move the
// caret in the text. Esc then Tab (or Shift+Tab) leaves the grid, as does a
// Tab beyond its last cell or before its first. While an input method
// composes text no key is the grid's: the input method's Enter only commits
// the text, and the cell takes the text once it is committed, so that no
// chart and no kept copy ever holds half-typed text.

function makeCurrent(cell) {
  if (currentCell) currentCell.tabIndex = -1;
  cell.tabIndex = 0;
  currentCell = cell;
}

// The cell `columns` and `rows` away from `cell`, or null beyond the grid.
function cellFrom(cell, columns, rows) {
  return cellInput(Number(cell.dataset.column) + columns, Number(cell.dataset.row) + rows);
}

// The cell after `cell` in the window's Tab order (each row's label, then
// its value), or before it when `back`; null beyond the grid.
function tabNeighbour(cell, back) {
  const index = Number(cell.dataset.row) * 2 + Number(cell.dataset.column) + (back ? -1 : 1);
  return cellInput(index % 2, Math.floor(index / 2));
}

function caretToEnd(cell) {
  editingInPlace = true;
  cell.setSelectionRange(cell.value.length, cell.value.length);
}

// Where a key of the grid's own moves from `cell`: a cell, or null to stay
// (at the grid's edge); undefined when the key is not the grid's.
function moveFor(event, cell) {
  const { key, shiftKey } = event;
  if (event.ctrlKey || event.altKey || event.metaKey) return undefined;
  if (key === 'Enter') return cellFrom(cell, 0, shiftKey ? -1 : 1);
  if (shiftKey) return undefined;
  if (key === 'ArrowUp') return cellFrom(cell, 0, -1);
  if (key === 'ArrowDown') return cellFrom(cell, 0, 1);
  if (editingInPlace) return undefined;
  if (key === 'ArrowLeft') return cellFrom(cell, -1, 0);
  if (key === 'ArrowRight') return cellFrom(cell, 1, 0);
  if (key === 'Home') return cellInput(0, Number(cell.dataset.row));
  if (key === 'End') return cellInput(1, Number(cell.dataset.row));
  return undefined;
}

// WebKitGTK names Shift+Tab "Unidentified", by its keyCode alone.
const isTab = (event) => event.key === 'Tab' || event.keyCode === 9;

function gridKeyDown(event) {
  const cell = event.target;
  if (cell.dataset.row === undefined) return;
  // The input method's keys: during a composition, and Safari's Enter
  // (keyCode 229) that ends one.
  if (composing || event.isComposing || event.keyCode === 229) return;
  const leaving = leavingGrid;
  leavingGrid = false;
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'z') {
    event.preventDefault();
    undoInGrid(cell);
  } else if (isTab(event) && !(event.ctrlKey || event.altKey || event.metaKey)) {
    const next = leaving ? null : tabNeighbour(cell, event.shiftKey);
    if (next) {
      event.preventDefault();
      next.focus();
    }
  } else if (event.key === 'Escape') {
    leavingGrid = true;
  } else if (event.key === 'F2') {
    event.preventDefault();
    caretToEnd(cell);
  } else {
    const next = moveFor(event, cell);
    if (next === undefined) return;
    event.preventDefault();
    next?.focus();
  }
}

// A cell that gets the focus is entered afresh, unless the window only got
// the focus back.
function gridFocusIn({ target }) {
  if (target.dataset.row === undefined || target === focusLeftWithWindow) return;
  makeCurrent(target);
  editStart = target.value;
  editingInPlace = false;
  target.select();
}

// A click on another cell selects its text, as the keys do; a click into
// the current cell puts the caret there, and a double-click at the end.
function gridMouseDown(event) {
  const cell = event.target;
  if (cell.dataset.row === undefined || event.button !== 0) return;
  if (cell === document.activeElement) {
    editingInPlace = true;
    return;
  }
  event.preventDefault();
  cell.focus();
}

// The typed text goes to the table, the input method's once it is
// committed.
function cellTyped(event) {
  if (composing || event.isComposing) return;
  writeCell(event.target);
}

function writeCell(cell) {
  keepTyped(cell, session.editCell(Number(cell.dataset.column), Number(cell.dataset.row),
    cell.value));
  kept.edited();
}

function wireGrid() {
  const grid = $('grid');
  makeCurrent(cellInput(0, 1));
  grid.addEventListener('input', cellTyped);
  grid.addEventListener('compositionstart', () => { composing = true; });
  // The commit counts as a key released, as in the window: the Enter that
  // commits reaches the page with no key release in Chromium.
  grid.addEventListener('compositionend', ({ target }) => {
    composing = false;
    writeCell(target);
    session.keyReleased();
  });
  grid.addEventListener('keyup', () => session.keyReleased());
  grid.addEventListener('keydown', gridKeyDown);
  grid.addEventListener('focusin', gridFocusIn);
  addEventListener('blur', () => { focusLeftWithWindow = document.activeElement; });
  document.addEventListener('focusin', () => { focusLeftWithWindow = null; });
  grid.addEventListener('mousedown', gridMouseDown);
  grid.addEventListener('dblclick', ({ target }) => {
    if (target.dataset.row !== undefined) caretToEnd(target);
  });
  // The edit menu's undo is the session's too, never the field's own.
  grid.addEventListener('beforeinput', (event) => {
    if (composing) return;
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      undoInGrid(event.target);
    }
  });
  grid.addEventListener('paste', pasteIntoCell);
  // A click on the header or the scroll bar leaves the keys with the grid.
  $('gridBox').addEventListener('focus', () => currentCell.focus());
  grid.tHead.addEventListener('mouseup', () => {
    session.centreHeaders(Math.round($('labelHeader').getBoundingClientRect().width),
      Math.round($('valueHeader').getBoundingClientRect().width));
    $('labelHeader').textContent = session.cell(0, 0);
    $('valueHeader').textContent = session.cell(1, 0);
  });
}

// The cell's own undo takes back what was typed into it since it got the
// focus, when the session leaves the key to the cell.
function undoInGrid(input) {
  const result = session.undoInGrid(input.value !== editStart);
  if (result.kind === 'cellEditor') {
    input.value = editStart;
    session.editCell(Number(input.dataset.column), Number(input.dataset.row), input.value);
    kept.edited();
  } else {
    showCommand(result);
    // The undo of an opened settings file brings its options back too.
    if (result.changed) showOptions();
  }
}

// A command's result: the table and the pane when it changed them.
function showCommand(result) {
  if (result.changed) {
    showTable();
    showPane();
    kept.edited();
  }
  sayOutcome(result);
}

function wireOptions() {
  for (const id of ['material', 'unit', 'scale', 'width']) {
    $(id).addEventListener('input', ({ target }) => optionChanged(id, target.value, target));
  }
  for (const id of ['writeNum', 'writeUnit', 'asHtml']) {
    $(id).addEventListener('change', ({ target }) => optionChanged(id, target.checked));
  }
  for (const id of ['auto', 'manual']) {
    $(id).addEventListener('change', () => optionChanged('autoScale', $('auto').checked));
  }
}

// The pane keeps its caret unless a typed character had to become "?".
function wirePane() {
  const pane = $('output');
  pane.addEventListener('input', () => {
    const result = session.setPaneText(pane.value);
    if (result.replaced) keepTyped(pane, result);
  });
}

function wireCommands() {
  $('paste').addEventListener('click', pasteCommand);
  $('copy').addEventListener('click', copyCommand);
  $('clear').addEventListener('click', () => showCommand(session.clear()));
  $('help').addEventListener('click', () => window.open($('help').dataset.href, '_blank'));
  $('saveIni').addEventListener('click', saveIniFile);
  $('openIni').addEventListener('click', () => $('iniFile').click());
  $('iniFile').addEventListener('change', ({ target }) => {
    if (target.files.length === 1) openIniFile(target.files[0]);
    target.value = '';
  });
  // Ctrl+V where no field takes it pastes the whole table, as the paste
  // command does.
  document.addEventListener('paste', (event) => {
    if (event.target.closest?.('input, textarea')) return;
    event.preventDefault();
    showPaste(session.paste(offeredBy(event.clipboardData)));
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', drop);
  $('notice').addEventListener('click', () => $('notice').replaceChildren());
}

async function start() {
  holdWhileFontLoads($('output'));
  quillmark = await loadQuillmark({ wasmBinary });
  for (const element of document.querySelectorAll('[data-caption]')) {
    showCaption(element, quillmark.captions[element.dataset.caption]);
  }
  session = quillmark.newSession(timer);
  sizePane(session.options());
  buildGrid();
  session.setInitialHeaders();
  kept = new KeptCopy({ session, say: (text) => say({ text }), taken: showTaken });
  kept.load();
  showTable();
  showOptions();
  wireGrid();
  wireOptions();
  wirePane();
  wireCommands();
  // The kept table's chart at once, rather than after the first 2 s.
  tick();
  cellInput(0, 1).focus();
  document.documentElement.dataset.ready = '1';
}

// A page that cannot start says so, rather than lie there dead.
start().catch((error) => {
  say({ text: `${words.startFailed}（${error}）`, error: true });
  document.documentElement.dataset.ready = 'failed';
});
