// Runs the page's module on node as a program of the suite runs in a terminal's folder:
//   node --no-experimental-fetch web/test/node_run.js MODULE [PROGRAM] [RUNS]
// in a game folder, keys on standard input, the SIDELINE_ variables of the environment.
// RUNS > 1 starts the chain again in the same module after each end, on the keys left.
'use strict';
const path = require('path');
const [modulePath, program = 'OFFICE', runs = '1'] = process.argv.slice(2);
const createSideline = require(path.resolve(modulePath));
let finished = null;
createSideline({
  noInitialRun: true,
  preRun: [(module) => {
    for (const [name, value] of Object.entries(process.env)) {
      if (name.startsWith('SIDELINE_')) module.ENV[name] = value;
    }
  }],
  sidelineFinished: (status) => finished(status),
}).then(async (module) => {
  for (let run = 0; run < Number(runs); ++run) {
    const status = await new Promise((resolve) => {
      finished = resolve;
      module.callMain([program]);
    });
    process.exitCode = status;
  }
});
