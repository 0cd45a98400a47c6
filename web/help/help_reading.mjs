// What the help page's tests read of it, in whichever browser opens it:
// the page-side functions run in the page (each stands alone, as a
// driver sends its source), the rest in node.

// In the page: true once every font face of the page has loaded, and one
// has at least.
export function fontsLoaded() {
  const faces = [...document.fonts];
  return faces.length > 0 && faces.every(face => face.status === 'loaded');
}

// In the page: the links to a heading that is not there, the links to
// anything else, the advance of a half-width character in the examples'
// font, and each example line without a tab with its width as set there.
export function readHelp() {
  const links = [...document.querySelectorAll('a[href]')].map(a => a.getAttribute('href'));
  const probe = document.createElement('span');
  probe.style.whiteSpace = 'pre';
  const widthIn = (pre, text) => {
    probe.textContent = text;
    pre.append(probe);
    return probe.getBoundingClientRect().width;
  };
  const half = widthIn(document.querySelector('pre'), 'A'.repeat(100)) / 100;
  const lines = [];
  for (const pre of document.querySelectorAll('pre')) {
    for (const line of pre.textContent.split('\n').filter(text => text && !text.includes('\t'))) {
      lines.push({ line, width: widthIn(pre, line) });
    }
  }
  probe.remove();
  return {
    anchors: links.filter(href => href.startsWith('#'))
      .filter(href => !document.getElementById(href.slice(1))),
    files: links.filter(href => !href.startsWith('#')),
    half,
    lines,
  };
}

// The columns of a line in code page 932: one for ASCII and the half-width
// katakana, two for every other character the examples hold.
export function columns(line) {
  let count = 0;
  for (const character of line) {
    const code = character.codePointAt(0);
    count += code < 0x80 || (code >= 0xff61 && code <= 0xff9f) ? 1 : 2;
  }
  return count;
}
