// What the web tests share: game folders, native runs, folder comparisons, the scripted week
// and season.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const Programs = ['during', 'DRILLS', 'ROLLOVER', 'OFFICE', 'MATCH', 'ROUNDUP', 'STATS'];
const sourceDir = path.resolve(__dirname, '../..');
const binDir = path.resolve(process.env.SIDELINE_BIN_DIR || path.join(sourceDir, 'build-test/bin'));
const webBuild = path.resolve(process.env.SIDELINE_WEB_BUILD || path.join(sourceDir, 'build-web'));
const sessions = path.join(sourceDir, 'tests/replay/sessions');

// A week from the office with the matches left to run by themselves (an H for each period,
// the overtime's too: this league's first week goes into one); a season and its
// pre-season as suite/season_cost.sh plays it.
const weekKeys = 'MPH H H H H H  Q';
function seasonKeys() {
  let keys = 'M';
  for (let week = 0; week < 16; ++week) keys += 'PH H H H H H HR';
  return keys + 'DS' + 'N'.repeat(12) + ' X Q';
}

function scratch(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `sideline-web-${name}-`));
}

// A game folder: progs/ with the programs (links to the native ones, or empty stand-ins for
// the module, which only asks that they be there) and data/ as given.
function makeGame(folder, { linkNative = false, data = null, seed = 7 } = {}) {
  fs.mkdirSync(path.join(folder, 'progs'), { recursive: true });
  for (const program of Programs) {
    const file = path.join(folder, 'progs', program);
    if (linkNative) fs.symlinkSync(path.join(binDir, program), file);
    else fs.writeFileSync(file, '', { mode: 0o755 });
  }
  if (data) {
    fs.cpSync(data, path.join(folder, 'data'), { recursive: true });
  } else {
    const made = spawnSync(path.join(binDir, 'newleague'), ['--seed', String(seed), 'data'],
                           { cwd: folder, env: nativeEnv() });
    if (made.status !== 0) throw new Error(`newleague failed: ${made.stderr}`);
  }
  return folder;
}

function nativeEnv(extra = {}) {
  return { ...process.env, ASAN_OPTIONS: 'detect_leaks=0', SIDELINE_NO_FSYNC: '1', ...extra };
}

// Runs a program of the native suite headless in folder: { status, stderr }.
function runNative(folder, program, keys, env = {}) {
  const run = spawnSync(path.join(folder, 'progs', program), [], {
    cwd: folder, input: Buffer.from(keys, 'latin1'),
    env: nativeEnv({ SIDELINE_SCREEN: 'screen.txt', ...env }),
  });
  return { status: run.status, stderr: run.stderr.toString() };
}

// Every file of a folder: name -> bytes (base64).
// The run's log (SIDELINE.JNL) is no league data once its changes stand in the files; the
// native programs keep it between runs, the page removes it.
function folderFiles(folder) {
  const files = {};
  for (const name of fs.readdirSync(folder).sort()) {
    if (name.toUpperCase() === 'SIDELINE.JNL') continue;
    files[name] = fs.readFileSync(path.join(folder, name)).toString('base64');
  }
  return files;
}

// The names of the files whose bytes differ (or that only one side has).
function differingFiles(a, b) {
  const names = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...names].filter((name) => a[name] !== b[name]).sort();
}

module.exports = {
  Programs, sourceDir, binDir, webBuild, sessions, weekKeys, seasonKeys, scratch, makeGame,
  runNative, folderFiles, differingFiles, nativeEnv,
};
