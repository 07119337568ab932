// The page's module on node (the fast tests): the same runs as the native programs give the
// same screen file, data files and status; the recorded sessions replay exactly; one module
// running program after program keeps nothing of one program for the next.
//   SIDELINE_BIN_DIR=build-test/bin SIDELINE_WEB_BUILD=build-web node --test web/test/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const support = require('./support');

const moduleFile = path.join(support.webBuild, 'cmake/node/sideline-node.js');
const runner = path.join(__dirname, 'node_run.js');

function runModule(folder, program, keys, env = {}, runs = 1) {
  const run = spawnSync(process.execPath,
                        ['--no-experimental-fetch', runner, moduleFile, program, String(runs)], {
    cwd: folder, input: Buffer.from(keys, 'latin1'),
    env: { ...process.env, SIDELINE_SCREEN: 'screen.txt', SIDELINE_NO_FSYNC: '1', ...env },
  });
  return { status: run.status, stderr: run.stderr.toString() };
}

// Each case: runs in order, each [program, keys], from a new league of seed 7.
const cases = [
  { name: 'a match week from the office', runs: [['OFFICE', support.weekKeys]] },
  { name: 'the hub after a first period, out of keys',
    runs: [['OFFICE', 'PH '], ['during', 'B']] },
  { name: 'a failure stop: the program a hand-off needs is missing',
    runs: [['OFFICE', 'P']], remove: 'during' },
  { name: 'a season and its pre-season, program after program in one module',
    runs: [['OFFICE', support.seasonKeys()]] },
  { name: 'the camp from the office before the first week', runs: [['OFFICE', 'T X Q']] },
];

for (const each of cases) {
  test(`node and native: ${each.name}`, () => {
    const native = support.makeGame(support.scratch('native'), { linkNative: true });
    const web = support.makeGame(support.scratch('node'), { data: path.join(native, 'data') });
    if (each.remove) {
      fs.rmSync(path.join(native, 'progs', each.remove));
      fs.rmSync(path.join(web, 'progs', each.remove));
    }
    for (const [program, keys] of each.runs) {
      const a = support.runNative(native, program, keys);
      const b = runModule(web, program, keys);
      assert.strictEqual(b.status, a.status, `status of ${program}: ${b.stderr}`);
      assert.strictEqual(b.stderr, a.stderr, 'what is said on standard error');
      assert.deepStrictEqual(support.differingFiles(support.folderFiles(path.join(web, 'data')),
                                                    support.folderFiles(path.join(native, 'data'))),
                             [], 'the data files that differ');
      assert.strictEqual(fs.readFileSync(path.join(web, 'screen.txt'), 'utf8'),
                         fs.readFileSync(path.join(native, 'screen.txt'), 'utf8'));
    }
    fs.rmSync(native, { recursive: true });
    fs.rmSync(web, { recursive: true });
  });
}

// The programs keep nothing for the next: a module that has run a week (the office's quit
// ends it) runs the next week as a fresh process does.
test('node: a second chain in the same module equals a fresh process', () => {
  const native = support.makeGame(support.scratch('native'), { linkNative: true });
  const web = support.makeGame(support.scratch('node'), { data: path.join(native, 'data') });
  const second = 'PH H H H H H  LQ';
  support.runNative(native, 'OFFICE', support.weekKeys);
  const expected = support.runNative(native, 'OFFICE', second);
  const run = runModule(web, 'OFFICE', support.weekKeys + second, {}, 2);
  assert.strictEqual(run.status, expected.status, run.stderr);
  assert.deepStrictEqual(support.differingFiles(support.folderFiles(path.join(web, 'data')),
                                                support.folderFiles(path.join(native, 'data'))), []);
  assert.strictEqual(fs.readFileSync(path.join(web, 'screen.txt'), 'utf8'),
                     fs.readFileSync(path.join(native, 'screen.txt'), 'utf8'));
  fs.rmSync(native, { recursive: true });
  fs.rmSync(web, { recursive: true });
});

for (const session of ['match-week', 'team-change', 'camp']) {
  test(`node: the recorded session ${session} replays exactly`, () => {
    const recording = path.join(support.sessions, `${session}.rec`);
    const game = support.makeGame(support.scratch('replay'), { data: `${recording}.data` });
    fs.copyFileSync(recording, path.join(game, 'session.rec'));
    // The session's first screen, when it did not start blank.
    if (fs.existsSync(`${recording}.screen`)) fs.copyFileSync(`${recording}.screen`, path.join(game, 'screen.txt'));
    const run = runModule(game, 'OFFICE', '', { SIDELINE_REPLAY: 'session.rec' });
    const verdict = fs.readFileSync(path.join(game, 'replay-verdict.txt'), 'utf8');
    assert.match(verdict, /^exact\nreplayed exactly: /, verdict);
    assert.strictEqual(run.status, 0, run.stderr);
    fs.rmSync(game, { recursive: true });
  });
}

test('node: a replay that leaves its recording is not exact', () => {
  const recording = path.join(support.sessions, 'match-week.rec');
  const game = support.makeGame(support.scratch('replay'), { data: `${recording}.data` });
  // One key of the session changed: the programs ask for other things from there on.
  const text = fs.readFileSync(recording, 'latin1').replace(/ key 80\n/, ' key 72\n');
  fs.writeFileSync(path.join(game, 'session.rec'), text, 'latin1');
  runModule(game, 'OFFICE', '', { SIDELINE_REPLAY: 'session.rec' });
  const verdict = fs.readFileSync(path.join(game, 'replay-verdict.txt'), 'utf8');
  assert.match(verdict, /^not exact\n/, verdict);
  fs.rmSync(game, { recursive: true });
});
