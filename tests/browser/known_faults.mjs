// The page's known faults, by test and engine: each test named here fails
// in that engine today, for the reason given, and engineTest holds it to
// failing there, so that the fix that makes it pass takes its entry out.
// { 'test name': { engine: 'the fault' } }
export const knownFaults = {
};
