// Runs the page's module on node as a program of the suite runs in a terminal's folder:
//   node --no-experimental-fetch web/test/node_run.js MODULE [PROGRAM]
// in a game folder, keys on standard input, the SIDELINE_ variables of the environment.
'use strict';
const path = require('path');
const [modulePath, program = 'OFFICE'] = process.argv.slice(2);
const createSideline = require(path.resolve(modulePath));
createSideline({
  noInitialRun: true,
  preRun: [(module) => {
    for (const [name, value] of Object.entries(process.env)) {
      if (name.startsWith('SIDELINE_')) module.ENV[name] = value;
    }
  }],
  sidelineFinished: (status) => { process.exitCode = status; },
}).then((module) => module.callMain([program]));
