// The page's wiring: the window's controls in index.html turned into calls
// of the session core (quillmark.mjs) and its answers shown. No rule of the
// program lives here: what an edit changes, when the chart is drawn, what a
// paste or a drop gives, every message and the settings file are the
// core's. It never sends anything over the network and never opens a modal
// box: messages go to the notice area, which takes no focus.
import { loadQuillmark } from './quillmark.mjs';
import wasmBinary from './quillmark-core.wasm';

const storageKey = 'quillmark.INI';
const storeDelayMs = 500;

const $ = (id) => document.getElementById(id);
const cellInput = (column, row) => $(`${column === 0 ? 'label' : 'value'}-${row}`);

// Words of the page's own, for what only a browser can refuse.
const words = {
  clipboardRefused: 'ブラウザーがクリップボードの読み取りを許可しませんでした。' +
    '表とテキスト欄の外をクリックしてから Ctrl+V を押すと、表に貼り付けられます。',
  copyRefused: 'クリップボードを開くことができません.',
  storageRefused: 'ブラウザーに表と設定を保存できません（保存領域がいっぱいか、' +
    '保存が許可されていません）。入力はこのまま使えます。残すには「設定を保存」で' +
    'ファイルに保存してください。',
};

let quillmark;
let session;
let storedText = '';
let storeTimer = 0;
let storageFailing = false;
let firstChartMarked = false;
// The text of the grid's current cell when it got the focus.
let editStart = '';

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

function sayOutcome({ outcome, message, replaced }) {
  say({ text: message, error: outcome === 'error' }, { text: replaced });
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
      input.setAttribute('aria-label', `${row} 行目の${column === 0 ? 'ラベル' : '数値'}`);
      tr.insertCell().append(input);
    }
  }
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
  $('output').style.fontSize = `${o.fontSize}pt`;
  showOptionStates();
}

function showOptionStates() {
  $('scaleLabel').textContent = session.scaleLabelCaption();
  $('writeUnit').disabled = $('unit').disabled = !session.unitControlsEnabled();
  $('scale').disabled = !session.scaleFieldEnabled();
  $('width').disabled = !session.widthFieldEnabled();
  const width = session.options().width;
  $('output').style.setProperty('--wrap', width);
  $('output').classList.toggle('noWrapLine', width <= 0);
}

// The width field's text, as an integer; a text that is none reads as 0.
function widthValue() {
  const value = Number($('width').value);
  return Number.isInteger(value) && Math.abs(value) < 2 ** 31 ? value : 0;
}

// A typed text becomes code page 932 as the session keeps it: a control
// that shows more than the session holds is set to what it holds.
function keepTyped(input, typed, held) {
  say({ text: session.typedNotice(typed) });
  if (input.value !== held) input.value = held;
}

// --- The timer -----------------------------------------------------------

// Each tick's mark replaces the one before: a table that declines ticks
// every 2 s for as long as the page stays open.
function tick() {
  performance.clearMarks('quillmark-tick');
  performance.mark('quillmark-tick');
  const { outcome, message } = session.timerExpired();
  if (outcome === 'rendered') {
    showPane();
    performance.measure('quillmark-redraw', 'quillmark-tick');
    if (!firstChartMarked) {
      firstChartMarked = true;
      performance.mark('quillmark-first-chart');
    }
  } else if (outcome === 'failed') {
    say({ text: message, error: true });
  }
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

// --- Kept between visits -------------------------------------------------

function readStored() {
  try {
    return localStorage.getItem(storageKey) ?? '';
  } catch {
    say({ text: words.storageRefused });
    storageFailing = true;
    return '';
  }
}

// One setItem: the whole file or, when refused, the one kept before.
function store() {
  clearTimeout(storeTimer);
  storeTimer = 0;
  const text = session.writeSettingsText(storedText);
  try {
    localStorage.setItem(storageKey, text);
    storedText = text;
    storageFailing = false;
  } catch {
    if (!storageFailing) say({ text: words.storageRefused });
    storageFailing = true;
  }
}

function storeSoon() {
  if (!storeTimer) storeTimer = setTimeout(store, storeDelayMs);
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

async function openIniFile(file) {
  const bytes = new Uint8Array(await file.slice(0, session.fileBytesRead).arrayBuffer());
  session.loadSettings(bytes, session.options().fontName);
  showTable();
  showOptions();
  tick();
  store();
}

// --- Pastes, drops and the copy ------------------------------------------

// A refused paste or drop changed nothing, so only its message is shown:
// the grid stays scrolled where it was, and a cell's own undo keeps what
// was typed into it.
function showPaste(outcome) {
  if (outcome.outcome !== 'error') {
    showTable();
    showPane();
    $('gridBox').scrollTop = 0;
    storeSoon();
  }
  sayOutcome(outcome);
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

// Ctrl+V in a cell: a block fills the cells from there; anything else is
// the cell's own edit, which its input event takes.
function pasteIntoCell(event) {
  const offered = offeredBy(event.clipboardData);
  if (!session.fillsCells(offered)) return;
  event.preventDefault();
  const { column, row } = event.target.dataset;
  const outcome = session.pasteIntoCells(Number(column), Number(row), offered);
  showTable();
  sayOutcome(outcome);
  storeSoon();
}

async function drop(event) {
  event.preventDefault();
  const { files } = event.dataTransfer;
  if (files.length > 1) {
    showPaste(session.refuseSeveralFiles());
  } else if (files.length === 1) {
    const file = files[0];
    const bytes = new Uint8Array(await file.slice(0, session.fileBytesRead).arrayBuffer());
    showPaste(session.pasteFile(file.name, bytes));
  } else {
    const offered = offeredBy(event.dataTransfer);
    if (offered.text) showPaste(session.paste(offered));
  }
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

async function copyCommand() {
  const text = session.copyText();
  const html = session.copyHtml();
  if (copyByCommand(text, html)) return;
  try {
    await navigator.clipboard.write([new ClipboardItem({
      'text/plain': new Blob([text], { type: 'text/plain' }),
      'text/html': new Blob([html], { type: 'text/html' }),
    })]);
  } catch {
    say({ text: words.copyRefused, error: true });
  }
}

// --- Wiring --------------------------------------------------------------

function optionsChanged() {
  session.setOptions({
    material: $('material').value,
    unit: $('unit').value,
    scale: $('scale').value,
    writeNum: $('writeNum').checked,
    writeUnit: $('writeUnit').checked,
    asHtml: $('asHtml').checked,
    autoScale: $('auto').checked,
    width: widthValue(),
  });
  showOptionStates();
  storeSoon();
}

function wireGrid() {
  const grid = $('grid');
  grid.addEventListener('input', ({ target }) => {
    const column = Number(target.dataset.column);
    const row = Number(target.dataset.row);
    session.editCell(column, row, target.value);
    keepTyped(target, target.value, session.cell(column, row));
    storeSoon();
  });
  grid.addEventListener('keyup', () => session.keyReleased());
  grid.addEventListener('keydown', (event) => {
    const { row, column } = event.target.dataset;
    if (row === undefined) return;
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'z') {
      event.preventDefault();
      undoInGrid(event.target);
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown' || event.key === 'Enter') {
      const next = cellInput(Number(column), Number(row) + (event.key === 'ArrowUp' ? -1 : 1));
      if (next) {
        event.preventDefault();
        next.focus();
      }
    }
  });
  // The edit menu's undo is the session's too, never the field's own.
  grid.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      undoInGrid(event.target);
    }
  });
  grid.addEventListener('focusin', ({ target }) => { editStart = target.value; });
  grid.addEventListener('paste', pasteIntoCell);
  grid.tHead.addEventListener('mouseup', () => {
    session.centreHeaders(Math.round($('labelHeader').getBoundingClientRect().width),
      Math.round($('valueHeader').getBoundingClientRect().width));
    $('labelHeader').textContent = session.cell(0, 0);
    $('valueHeader').textContent = session.cell(1, 0);
  });
}

// As in the window, the undo key first takes back what was typed into the
// cell since it got the focus (the cell editor's own undo), then the
// session's undo of the last paste or clear.
function undoInGrid(input) {
  if (input.value === editStart) {
    undo();
    return;
  }
  input.value = editStart;
  session.editCell(Number(input.dataset.column), Number(input.dataset.row), input.value);
  storeSoon();
}

function undo() {
  if (!session.undo()) return;
  showTable();
  showPane();
  storeSoon();
}

function wireOptions() {
  for (const id of ['material', 'unit', 'scale']) {
    $(id).addEventListener('input', ({ target }) => {
      optionsChanged();
      keepTyped(target, target.value, session.options()[id]);
    });
  }
  for (const id of ['writeNum', 'writeUnit', 'asHtml', 'auto', 'manual']) {
    $(id).addEventListener('change', optionsChanged);
  }
  $('width').addEventListener('input', optionsChanged);
}

function wirePane() {
  const pane = $('output');
  let pasted = '';
  pane.addEventListener('paste', (event) => { pasted = event.clipboardData.getData('text/plain'); });
  pane.addEventListener('input', (event) => {
    session.setPaneText(pane.value);
    const typed = event.data ?? pasted;
    pasted = '';
    if (session.typedNotice(typed)) keepTyped(pane, typed, session.paneText());
  });
}

function wireCommands() {
  $('paste').addEventListener('click', pasteCommand);
  $('copy').addEventListener('click', copyCommand);
  $('clear').addEventListener('click', () => {
    session.clear();
    showTable();
    showPane();
    storeSoon();
  });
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
  addEventListener('pagehide', store);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') store();
  });
  $('notice').addEventListener('click', () => $('notice').replaceChildren());
}

async function start() {
  quillmark = await loadQuillmark({ wasmBinary });
  for (const element of document.querySelectorAll('[data-caption]')) {
    element.textContent = quillmark.captions[element.dataset.caption];
  }
  session = quillmark.newSession(timer);
  buildGrid();
  session.setInitialHeaders();
  storedText = readStored();
  session.loadSettingsText(storedText, '');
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

start();
