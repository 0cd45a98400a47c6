// The Japanese input method for the browser tests: fcitx5 with Mozc
// (tests/input_method.sh, which the window's tests source too) on a
// display, and the browsers started with its variables; and, for what no
// input method on this machine sends, the composition events of another
// engine dispatched to a field.
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

const run = promisify(execFile);
const script = fileURLToPath(new URL('../input_method.sh', import.meta.url));

// Runs the helper `call` of input_method.sh with `args` on `display`, with
// the input method's variables `env`.
function helper(display, env, call, ...args) {
  return run('bash', ['-c', `source "$0" && ${call} "$@"`, script, ...args],
      { env: { ...process.env, ...env, DISPLAY: display }, timeout: 30000 });
}

// The input methods still running when node ends (a test that timed out
// leaves its own behind) end with it.
const running = new Set();
process.on('exit', () => running.forEach(folder => {
  execFileSync('bash', ['-c', 'source "$0" && stop_input_method "$1"', script, folder]);
  rmSync(folder, { recursive: true, force: true });
}));

// Starts the input method on the X display `display`. Resolves to { env,
// typeKana(romaji), convert(), commit(), off(), on(), stop() }: env, the
// variables a browser needs to reach it; the keys go to the focused field
// of the display (a tab's realClick()), typeKana's once Mozc is on there;
// off() and on() switch Mozc in that field.
export async function startInputMethod(display) {
  const folder = mkdtempSync(path.join(tmpdir(), 'quillmark-im-'));
  running.add(folder);
  try {
    await helper(display, {}, 'start_input_method', folder);
  } catch (error) {
    await helper(display, {}, 'stop_input_method', folder).catch(() => {});
    running.delete(folder);
    rmSync(folder, { recursive: true, force: true });
    throw error;
  }
  const env = Object.fromEntries(readFileSync(path.join(folder, 'environment'), 'utf8')
      .split('\n').filter(Boolean).map(line => [line.slice(0, line.indexOf('=')),
        line.slice(line.indexOf('=') + 1)]));
  return {
    env,
    typeKana: romaji => helper(display, env, 'type_kana', romaji),
    convert: () => helper(display, env, 'convert_kana'),
    commit: () => helper(display, env, 'commit_conversion'),
    off: () => helper(display, env, 'input_method_off'),
    on: () => helper(display, env, 'input_method_on'),
    async stop() {
      try {
        await helper(display, env, 'stop_input_method', folder);
      } finally {
        running.delete(folder);
        rmSync(folder, { recursive: true, force: true });
      }
    },
  };
}

// The events an engine's input method sends while "toukyou" is typed,
// converted with Space and committed with Enter, for a field where no
// real input method can be had: [{ type, key, keyCode, ctrlKey, data,
// isComposing, inputType }], with "{kana}" and "{converted}" in data for
// the texts.
// safari: Safari on a Mac, which ends the composition before the keydown
// of the Enter that committed it and sends that keydown with keyCode 229.
export const compositionSequences = {
  safari: [
    { type: 'keydown', key: 't', keyCode: 229, isComposing: false },
    { type: 'compositionstart', data: '' },
    { type: 'compositionupdate', data: '{kana}' },
    { type: 'beforeinput', inputType: 'insertCompositionText', data: '{kana}', isComposing: true },
    { type: 'input', inputType: 'insertCompositionText', data: '{kana}', isComposing: true },
    { type: 'keyup', key: 'u', keyCode: 85, isComposing: true },
    { type: 'keydown', key: ' ', keyCode: 229, isComposing: true },
    { type: 'compositionupdate', data: '{converted}' },
    { type: 'beforeinput', inputType: 'insertCompositionText', data: '{converted}', isComposing: true },
    { type: 'input', inputType: 'insertCompositionText', data: '{converted}', isComposing: true },
    { type: 'keyup', key: ' ', keyCode: 32, isComposing: true },
    { type: 'beforeinput', inputType: 'insertFromComposition', data: '{converted}', isComposing: true },
    { type: 'input', inputType: 'insertFromComposition', data: '{converted}', isComposing: true },
    { type: 'compositionend', data: '{converted}' },
    { type: 'keydown', key: 'Enter', keyCode: 229, isComposing: false },
    { type: 'keyup', key: 'Enter', keyCode: 13, isComposing: false },
  ],
  // An engine that hands the page the keys of a composition under their
  // own names, with isComposing set, as UI Events allows (the engines here,
  // under fcitx5, name them "Process" or "Unidentified", keyCode 229): the
  // candidates stepped with the arrow keys, a Tab and a Ctrl+Z that the
  // input method takes, the Enter that commits; an input event after the
  // end, as Firefox sends one.
  namedKeys: [
    { type: 'keydown', key: 'o', keyCode: 229, isComposing: false },
    { type: 'compositionstart', data: '' },
    { type: 'compositionupdate', data: '{kana}' },
    { type: 'beforeinput', inputType: 'insertCompositionText', data: '{kana}', isComposing: true },
    { type: 'input', inputType: 'insertCompositionText', data: '{kana}', isComposing: true },
    { type: 'keydown', key: ' ', keyCode: 32, isComposing: true },
    { type: 'compositionupdate', data: '{converted}' },
    { type: 'beforeinput', inputType: 'insertCompositionText', data: '{converted}', isComposing: true },
    { type: 'input', inputType: 'insertCompositionText', data: '{converted}', isComposing: true },
    { type: 'keyup', key: ' ', keyCode: 32, isComposing: true },
    { type: 'keydown', key: 'ArrowDown', keyCode: 40, isComposing: true },
    { type: 'keyup', key: 'ArrowDown', keyCode: 40, isComposing: true },
    { type: 'keydown', key: 'ArrowUp', keyCode: 38, isComposing: true },
    { type: 'keyup', key: 'ArrowUp', keyCode: 38, isComposing: true },
    { type: 'keydown', key: 'Tab', keyCode: 9, isComposing: true },
    { type: 'keyup', key: 'Tab', keyCode: 9, isComposing: true },
    { type: 'keydown', key: 'z', keyCode: 90, ctrlKey: true, isComposing: true },
    { type: 'keyup', key: 'z', keyCode: 90, ctrlKey: true, isComposing: true },
    { type: 'keydown', key: 'Enter', keyCode: 13, isComposing: true },
    { type: 'compositionend', data: '{converted}' },
    { type: 'input', inputType: 'insertCompositionText', data: '{converted}', isComposing: false },
    { type: 'keyup', key: 'Enter', keyCode: 13, isComposing: false },
  ],
};

// Dispatches `sequence` (compositionSequences') in `tab` as the engine's
// input method would, typed into the field `selector`, with `kana` and
// `converted` for the texts: the field's text and caret follow each input
// event, and key events go to whatever element has the focus then, as
// real ones do. The events are untrusted: a handler that looks at
// isTrusted sees them for what they are. Resolves to what became of each:
// [{ type, target (the id of the element it went to), cancelled }].
export function dispatchComposition(tab, selector, sequence, { kana, converted }) {
  return tab.evaluate(({ s, steps, texts }) => {
    const field = document.querySelector(s);
    field.focus();
    const before = field.value.slice(0, field.selectionStart);
    const after = field.value.slice(field.selectionEnd);
    const fill = text => text?.replace('{kana}', texts.kana).replace('{converted}', texts.converted);
    const make = ({ type, data, inputType, isComposing, key, keyCode, ctrlKey = false }) => {
      const init = { bubbles: true, cancelable: true, composed: true };
      if (type.startsWith('composition')) return new CompositionEvent(type, { ...init, data: fill(data) });
      if (type === 'beforeinput' || type === 'input') {
        return new InputEvent(type, { ...init, cancelable: type === 'beforeinput',
          data: fill(data), inputType, isComposing });
      }
      const event = new KeyboardEvent(type, { ...init, key, isComposing, ctrlKey });
      // keyCode cannot be given to the constructor.
      Object.defineProperty(event, 'keyCode', { value: keyCode });
      Object.defineProperty(event, 'which', { value: keyCode });
      return event;
    };
    return steps.map(step => {
      const isKey = step.type.startsWith('key');
      if (step.type === 'input') {
        field.value = before + fill(step.data) + after;
        const caret = before.length + fill(step.data).length;
        field.setSelectionRange(caret, caret);
      }
      const target = isKey ? document.activeElement ?? document.body : field;
      const cancelled = !target.dispatchEvent(make(step));
      return { type: step.type, target: target.id, cancelled };
    });
  }, { s: selector, steps: sequence, texts: { kana, converted } });
}
