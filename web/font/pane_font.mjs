// Holds the pane's text out of sight while a slice of its font loads. The
// @font-face rules' "font-display: block" keeps a character of a loading
// slice invisible only for the browser's block period (about 3 s); past
// it the browser would draw it in a fallback font of other widths, and the
// characters of loaded slices around it would show a line of wrong widths.
// So for as long as any face of the document is loading, the element's
// text is transparent; its box, its caret's place and its scrolling stay.
// A slice that fails to load ends the hold too: text in another font is
// better than none.

// WebKitGTK fires none of the fonts' events for a stylesheet's faces (and
// stalls on their `ready` while one loads), so their status is also looked
// at this often: well inside the block period.
const checkMs = 250;

// Watches the document's fonts for as long as the page is open.
export function holdWhileFontLoads(element) {
  const update = () => {
    element.style.color = document.fonts.status === 'loading' ? 'transparent' : '';
  };
  for (const event of ['loading', 'loadingdone', 'loadingerror']) {
    document.fonts.addEventListener(event, update);
  }
  setInterval(update, checkMs);
  update();
}
