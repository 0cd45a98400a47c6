// The page's known faults, by test and engine: each test named here fails
// in that engine today, for the reason given, and engineTest holds it to
// failing there, so that the fix that makes it pass takes its entry out.
// { 'test name': { engine: 'the fault' } }
export const knownFaults = {
  'the help opens offline, its links lead into the site and its examples line up': {
    webkit: 'WebKit rounds each advance of the examples\' font to whole pixels at 13.33 px',
  },
};
