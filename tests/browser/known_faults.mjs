// The page's known faults, by test and engine: each test named here fails
// in that engine today, for the reason given, and engineTest holds it to
// failing there, so that the fix that makes it pass takes its entry out.
// { 'test name': { engine: 'the fault' } }
export const knownFaults = {
  'the help opens offline, its links lead into the site and its examples line up': {
    webkit: 'WebKit rounds each advance of the examples\' font to whole pixels at 13.33 px',
  },
  'at every FontSize each pane line is its columns of whole half-width advances, a full-width character two': {
    webkit: 'WebKitGTK under Xvfb draws the pane font with hinted advances, a pixel more or ' +
      'less for some glyphs of its own ("-" 8 px at 14 px, "h" 6 px at 10 px), whatever ' +
      'GTK\'s and fontconfig\'s hinting say; the half-width and full-width advances are exact',
  },
  'served over HTTP the pane\'s lines are as wide as their code page 932 bytes though their characters come from several slices': {
    webkit: 'WebKitGTK rounds each advance to whole pixels: at the pane\'s 10 pt (13.33 px) ' +
      'a half-width is 7 px and a full-width 13 px, so a line of full-width characters ' +
      'is narrower than one of as many columns of half-widths',
  },
};
