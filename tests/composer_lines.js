// How a rich-text composer shows pasted text, measured on the screen: what
// the composer tests of the window's copy and of the page's copy both read.
// Loaded as a classic script; it defines two functions and changes nothing.

// The advance of one half-width character where `element` sets its text.
function halfWidth(element) {
  const probe = document.createElement('span');
  probe.textContent = '0000000000';
  element.appendChild(probe);
  const width = probe.getBoundingClientRect().width / 10;
  probe.remove();
  return width;
}

// The text of `composer` as the screen shows it, line by line: each
// character's box in document order, a new line where a box starts below
// the line so far. A no-break space reads as a space. A character's box is
// the last of its range's boxes that has a width: WebKit gives the first
// character of a line an empty box at the end of the line before, too.
function screenLines(composer) {
  const lines = [];
  const range = document.createRange();
  const walker = document.createTreeWalker(composer, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    for (let start = 0; start < node.data.length;) {
      const end = start + (node.data.codePointAt(start) > 0xffff ? 2 : 1);
      const character = node.data.slice(start, end);
      range.setStart(node, start);
      range.setEnd(node, end);
      start = end;
      const box = [...range.getClientRects()].filter(rect => rect.width > 0).at(-1);
      if (character === '\n' || !box) continue;
      let line = lines[lines.length - 1];
      if (!line || (box.top + box.bottom) / 2 > line.bottom) {
        line = {text: '', left: box.left, right: box.right,
                bottom: box.bottom, element: node.parentElement};
        lines.push(line);
      }
      line.text += character === '\u00a0' ? ' ' : character;
      line.left = Math.min(line.left, box.left);
      line.right = Math.max(line.right, box.right);
      line.bottom = Math.max(line.bottom, box.bottom);
    }
  }
  return lines;
}
