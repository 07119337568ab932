// The page in headless Chromium: the recorded sessions replay exactly through the test API; a
// week and a whole season give the native run's screen file and data files to the byte; the
// page plays a game kept in IndexedDB; a zip is imported only when it is a sound league.
//   SIDELINE_BIN_DIR=build-test/bin SIDELINE_WEB_BUILD=build-web node --test web/test/chromium.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const support = require('./support');
const { serve, launch } = require('./chromium');

const site = path.join(support.webBuild, 'site');
let server;
let browser;
let page;

test.before(async () => {
  server = await serve(site);
  browser = await launch();
  page = await browser.newPage();
  await page.goto(server.url + 'index.html?test');
  await page.waitForFunction(() => window.sideline && window.sideline.ready);
  await page.evaluate(() => window.sideline.ready);
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

for (const session of ['match-week', 'team-change', 'camp']) {
  test(`Chromium: the recorded session ${session} replays exactly in the page`, async () => {
    const recording = path.join(support.sessions, `${session}.rec`);
    const screen = fs.existsSync(`${recording}.screen`) ? fs.readFileSync(`${recording}.screen`, 'utf8') : undefined;
    const result = await page.evaluate((args) => window.sideline.replay(args), {
      recording: fs.readFileSync(recording, 'latin1'),
      files: support.folderFiles(`${recording}.data`), screen,
    });
    assert.ok(result.exact, result.verdict + result.errors);
    assert.match(result.verdict, /^replayed exactly: /);
    assert.strictEqual(result.status, 0);
  });
}

// Each case: [program, keys, clock] runs in order from a new league of seed 7.
const parity = [
  { name: 'a match week', runs: [['OFFICE', support.weekKeys, 36000]] },
  { name: 'a hub screen after a first period, out of keys, at another clock',
    runs: [['OFFICE', 'PH ', 50000], ['during', 'B', 50000]] },
  { name: 'a season and its pre-season', runs: [['OFFICE', support.seasonKeys(), 36000]] },
];

for (const each of parity) {
  test(`Chromium: ${each.name} in the page equals the native run to the byte`, async () => {
    const native = support.makeGame(support.scratch('native'), { linkNative: true });
    let files = support.folderFiles(path.join(native, 'data'));
    let screen;
    for (const [program, keys, clock] of each.runs) {
      const expected = support.runNative(native, program, keys, { SIDELINE_CLOCK: String(clock) });
      const result = await page.evaluate((args) => window.sideline.run(args), {
        files, keys: Buffer.from(keys, 'latin1').toString('base64'), clock, program, screen,
      });
      assert.strictEqual(result.status, expected.status, result.errors);
      assert.deepStrictEqual(support.differingFiles(result.files, support.folderFiles(path.join(native, 'data'))), []);
      assert.strictEqual(result.screen, fs.readFileSync(path.join(native, 'screen.txt'), 'utf8'));
      files = result.files;
      screen = result.screen;
    }
    fs.rmSync(native, { recursive: true });
  });
}

// Opened as a file, the module cannot be fetched: the page says so where it said it was loading.
test('Chromium: a start that fails says why on the screen', async () => {
  const opened = await browser.newPage();
  await opened.goto('file://' + path.join(site, 'index.html'));
  await opened.waitForFunction(() => /could not start/.test(document.getElementById('loading').textContent),
                               { timeout: 20000 });
  assert.ok(!(await opened.$eval('#loading', (p) => p.hidden)));
  await opened.close();
});

test('Chromium: the keyboard gives the bytes the terminal gives, and the browser keeps its own keys', async () => {
  const cases = [
    [{ key: 'a' }, [97]], [{ key: 'P' }, [80]], [{ key: '?' }, [63]], [{ key: ' ' }, [32]],
    [{ key: 'é' }, [130]], [{ key: '½' }, [171]], [{ key: '€' }, null],
    [{ key: 'Enter' }, [13]], [{ key: 'Backspace' }, [8]],
    [{ key: 'Escape' }, [27]], [{ key: 'ArrowUp' }, [0, 72]], [{ key: 'ArrowDown' }, [0, 80]],
    [{ key: 'ArrowLeft' }, [0, 75]], [{ key: 'ArrowRight' }, [0, 77]], [{ key: 'Home' }, [0, 71]],
    [{ key: 'End' }, [0, 79]], [{ key: 'PageUp' }, [0, 73]], [{ key: 'PageDown' }, [0, 81]],
    [{ key: 'Insert' }, [0, 82]], [{ key: 'Delete' }, [0, 83]], [{ key: 'F1' }, [0, 59]],
    [{ key: 'F10' }, [0, 68]], [{ key: 'F11' }, null], [{ key: ' ', ctrlKey: true }, [0, 3]],
    [{ key: 'c', ctrlKey: true }, [3]], [{ key: 'x', altKey: true }, null], [{ key: 'Shift' }, null],
    // The browser's own keys stay the browser's.
    [{ key: 'r', ctrlKey: true }, null], [{ key: 'f', ctrlKey: true }, null],
    [{ key: 'l', ctrlKey: true }, null], [{ key: 'p', ctrlKey: true }, null], [{ key: 'F5' }, null],
    [{ key: 'Tab' }, null], [{ key: 'Tab', shiftKey: true }, null],
  ];
  for (const [event, bytes] of cases) {
    assert.deepStrictEqual(await page.evaluate((e) => window.sideline.keysOf(e), event), bytes, event.key);
  }
});

test('Chromium: the screen draws the 16 colours, blinks, and keeps to whole pixels', async () => {
  const drawn = await page.evaluate(async () => {
    const { glyphs } = await window.sideline.codes();
    const canvas = document.createElement('canvas');
    document.body.append(canvas);
    const view = new window.sideline.ScreenView(canvas, glyphs);
    const cells = new Uint8Array(6000);
    // Row 1: a full block in each of the 16 colours on black, then the same blinking on blue.
    for (let i = 0; i < 2000; ++i) { cells[3 * i] = 32; cells[3 * i + 1] = 7; }
    for (let colour = 0; colour < 16; ++colour) {
      cells[3 * colour] = 0xDB;
      cells[3 * colour + 1] = colour;
      cells[3 * (16 + colour)] = 0xDB;
      cells[3 * (16 + colour) + 1] = 16 + colour;
      cells[3 * (16 + colour) + 2] = 1;
    }
    view.show(cells, 1, 1, 0);
    const sample = () => {
      const g = canvas.getContext('2d');
      return Array.from({ length: 32 }, (_, cell) => {
        const [r, gr, b] = g.getImageData(cell * view.w + 1, 1, 1, 1).data;
        return '#' + [r, gr, b].map((v) => v.toString(16).padStart(2, '0')).join('');
      });
    };
    view.blinkOn = true;
    view.paint();
    const on = sample();
    view.blinkOn = false;
    view.paint();
    const off = sample();
    const sizes = [];
    for (const [width, height] of [[1000, 600], [1717, 999], [640, 480]]) {
      Object.defineProperty(window, 'innerWidth', { value: width, configurable: true });
      Object.defineProperty(window, 'innerHeight', { value: height, configurable: true });
      view.resize();
      sizes.push([canvas.width, canvas.height, view.w, view.h]);
    }
    canvas.remove();
    return { on, off, sizes, palette: [...Array(16).keys()].map((c) => on[c]) };
  });
  const palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
    '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
  assert.deepStrictEqual(drawn.on.slice(0, 16), palette);
  assert.deepStrictEqual(drawn.on.slice(16), palette, 'a blinking cell shows in its shown phase');
  assert.deepStrictEqual(drawn.off.slice(0, 16), palette, 'a steady cell does not blink');
  assert.deepStrictEqual(drawn.off.slice(16), Array(16).fill('#0000aa'), 'in the hidden phase the background');
  for (const [width, height, w, h] of drawn.sizes) {
    assert.strictEqual(width, 80 * w);
    assert.strictEqual(height, 25 * h);
    assert.strictEqual(h, Math.round((w * 16) / 9));
  }
  assert.ok(drawn.sizes[1][2] > drawn.sizes[2][2], 'a larger window, larger cells');
});

test('Chromium: an imported zip is refused with its reason unless it is a sound league', async () => {
  const native = support.makeGame(support.scratch('native'), { linkNative: true });
  const league = support.folderFiles(path.join(native, 'data'));
  // A league from a terminal after a week (and with whatever files its programs wrote).
  support.runNative(native, 'OFFICE', support.weekKeys);
  const played = support.folderFiles(path.join(native, 'data'));
  // The log the terminal's programs leave beside the files, as `zip -r NAME.zip data` takes it.
  const log = fs.readFileSync(path.join(native, 'data', 'SIDELINE.JNL'));
  const damagedLog = Buffer.from(log);
  damagedLog[4096 + 40] ^= 0x40;  // inside the first entry
  const logs = { withLog: log.toString('base64'), damagedLog: damagedLog.toString('base64') };
  const outcomes = await page.evaluate(async (league, played, logs) => {
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const names = await window.sideline.leagueFileNames();
    const files = {};
    for (const [name, text] of Object.entries(league)) files['data/' + name] = bytes(text);
    const damaged = { ...files, 'data/SCORE.DAT': new TextEncoder().encode('x\r\n') };
    const cases = {
      sound: files,
      parent: { ...files, '../SCORE.DAT': new Uint8Array(1) },
      folder: { ...files, 'data/sub/NAME.DAT': new Uint8Array(1) },
      unknown: { ...files, 'data/EVIL.EXE': new Uint8Array(1) },
      large: { ...files, 'data/NAME.DAT': new Uint8Array((1 << 20) + 1) },
      damaged,
      many: { ...files, ...Object.fromEntries(Array.from({ length: 200 }, (_, i) => [`data/X${i}.DAT`, new Uint8Array(1)])) },
    };
    const outcomes = {};
    for (const [name, entries] of Object.entries(cases)) {
      try {
        const imported = await window.sideline.importZip(fflate.zipSync(entries), names);
        outcomes[name] = { ok: true, same: Object.keys(imported).length === Object.keys(league).length &&
          Object.entries(imported).every(([file, content]) => btoa(String.fromCharCode(...content)) === league[file]) };
      } catch (error) {
        outcomes[name] = { ok: false, reason: String(error.message) };
      }
    }
    try {
      await window.sideline.importZip(new TextEncoder().encode('not a zip at all'), names);
    } catch (error) {
      outcomes.notZip = { ok: false, reason: String(error.message) };
    }
    // The exported zip of a league imports back to the same files.
    const again = await window.sideline.importZip(window.sideline.exportZip(
      Object.fromEntries(Object.entries(league).map(([n, t]) => [n, bytes(t)]))), names);
    outcomes.roundTrip = { ok: Object.keys(again).length === Object.keys(league).length };
    const week = {};
    for (const [name, text] of Object.entries(played)) week['data/' + name] = bytes(text);
    try {
      const imported = await window.sideline.importZip(fflate.zipSync(week), names);
      outcomes.week = { ok: Object.keys(imported).length === Object.keys(played).length };
    } catch (error) {
      outcomes.week = { ok: false, reason: String(error.message) };
    }
    // With the terminal's log: applied as a start would (it holds nothing the files lack), and
    // gone; a log with a byte changed is refused with its reason.
    for (const [name, text] of Object.entries(logs)) {
      try {
        const imported = await window.sideline.importZip(
          fflate.zipSync({ ...week, 'data/SIDELINE.JNL': bytes(text) }), names);
        outcomes[name] = { ok: true, same: Object.keys(imported).length === Object.keys(played).length &&
          Object.entries(imported).every(([file, content]) => btoa(String.fromCharCode(...content)) === played[file]) };
      } catch (error) {
        outcomes[name] = { ok: false, reason: String(error.message) };
      }
    }
    return outcomes;
  }, league, played, logs);
  assert.deepStrictEqual(outcomes.sound, { ok: true, same: true });
  assert.ok(outcomes.roundTrip.ok);
  assert.deepStrictEqual(outcomes.week, { ok: true });
  assert.deepStrictEqual(outcomes.withLog, { ok: true, same: true });
  assert.match(outcomes.damagedLog.reason, /data\/SIDELINE\.JNL: .*Damaged journal/);
  assert.match(outcomes.parent.reason, /\.\.\/SCORE\.DAT: not a plain file name/);
  assert.match(outcomes.folder.reason, /data\/sub\/NAME\.DAT: not a plain file name/);
  assert.match(outcomes.unknown.reason, /EVIL\.EXE: not a file of a league/);
  assert.match(outcomes.large.reason, /NAME\.DAT: larger than/);
  assert.match(outcomes.damaged.reason, /refused by the checker:\n.*SCORE\.DAT/);
  // Too many entries said once, not once an entry; a file that is no zip said so.
  assert.strictEqual(outcomes.many.reason.split('more than 64 entries').length - 1, 1, outcomes.many.reason);
  assert.ok(outcomes.many.reason.split('\n').length <= 12, outcomes.many.reason);
  assert.match(outcomes.many.reason, /\.\.\. and \d+ more$/);
  assert.match(outcomes.notZip.reason, /^The file is not a zip the page can read \(/);
  fs.rmSync(native, { recursive: true });
});

// The page as a person plays it: a new league in IndexedDB, keys typed on the screen, the tab
// closed in the middle of a match week, the game still sound and listed; a second tab cannot
// open a game that is being played.
test('Chromium: a game in the page is kept at every commit and played in one tab only', async () => {
  const context = await browser.createBrowserContext();
  const play = await context.newPage();
  await play.goto(server.url + 'index.html');
  await play.waitForSelector('#games:not([hidden])');
  assert.ok(await play.$eval('#loading', (p) => p.hidden), 'the loading line goes once the list is up');
  await play.type('#new-game input[name=name]', 'spring');
  await play.type('#new-game input[name=seed]', '7');
  await play.click('#new-game button');
  await play.waitForFunction(() => document.querySelector('#game-list tbody tr'));
  const listed = await play.$eval('#game-list tbody tr', (row) => [...row.cells].slice(0, 4).map((c) => c.textContent));
  const native = support.makeGame(support.scratch('native'), { linkNative: true });
  const club = fs.readFileSync(path.join(native, 'data/NAME.DAT'), 'latin1').split('\r\n')[1].replace(/"/g, '');
  assert.deepStrictEqual(listed, ['spring', club, '1', '1']);
  assert.deepStrictEqual(support.differingFiles(await play.evaluate(() => window.sideline.storedGame('spring')),
                                                support.folderFiles(path.join(native, 'data'))), [],
                         'the new league of seed 7 is the native one');

  await play.click('#game-list tbody tr button');
  await play.waitForFunction(() => /F R O N T   O F F I C E/.test(window.sideline.screenText()));
  // The window names the game played.
  assert.match(await play.title(), /^spring: .+ - Sideline$/);
  // Every cell where it belongs, in its colours: a cell's top left pixel is its background
  // (its foreground for the blocks that fill that corner), on whole device pixels.
  const drawn = await play.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const { cells, w, h, palette } = window.sideline.screenModel();
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const wrong = [];
    const backgrounds = new Set();
    for (let cell = 0; cell < 2000; ++cell) {
      const [code, foreground, background] = cells.slice(3 * cell, 3 * cell + 3);
      if (code >= 0xB0 && code <= 0xB2) continue;
      const colour = [0xDB, 0xDD, 0xDF].includes(code) ? foreground & 15 : background;
      const at = 4 * ((Math.floor(cell / 80) * h) * canvas.width + (cell % 80) * w);
      const hex = '#' + [0, 1, 2].map((i) => pixels[at + i].toString(16).padStart(2, '0')).join('');
      if (hex !== palette[colour]) wrong.push(`${Math.floor(cell / 80) + 1},${cell % 80 + 1}: ${hex} not ${palette[colour]}`);
      backgrounds.add(background);
    }
    return { wrong, backgrounds: backgrounds.size, width: canvas.width, w };
  });
  assert.deepStrictEqual(drawn.wrong, []);
  assert.ok(drawn.backgrounds >= 2, 'the office has bars in another background');
  assert.strictEqual(drawn.width, 80 * drawn.w);
  const offered = await play.$$eval('#key-row button', (buttons) => buttons.map((b) => b.textContent));
  for (const key of ['P', 'S', 'L', 'M', 'Q', 'F1', 'Enter']) assert.ok(offered.includes(key), `${key} in ${offered}`);
  const second = await context.newPage();
  await second.goto(server.url + 'index.html');
  await second.waitForSelector('#game-list tbody tr button');
  await second.click('#game-list tbody tr button');
  await second.waitForFunction(() => /open in another tab/.test(document.getElementById('message').textContent));
  await second.close();

  // M: the matches run by themselves; P: the week; H: the first period, then the tab goes.
  await play.focus('#screen');
  // A key typed while a screen is still being drawn may be discarded, as on a terminal.
  // Pressed again when the screen it leads to has not come (the key was discarded).
  const pressUntil = async (key, pattern) => {
    for (let tries = 0; ; ++tries) {
      await play.keyboard.press(key);
      try {
        await play.waitForFunction((p) => new RegExp(p).test(window.sideline.screenText()),
                                   { timeout: 5000 }, pattern);
        return;
      } catch (error) {
        if (tries === 4) throw error;
      }
    }
  };
  await pressUntil('KeyM', 'LET THEM RUN');
  await pressUntil('KeyP', 'H\\.');
  await play.keyboard.press('KeyH');
  // Wherever the match has got to by then (a key may also have been discarded): the tab goes.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await play.close();

  const again = await context.newPage();
  await again.goto(server.url + 'index.html');
  await again.waitForSelector('#game-list tbody tr button');
  // The tab went in the middle of the week: the list's line was told again from the files kept.
  const listing = await again.evaluate(() => window.sideline.listing('spring'));
  assert.strictEqual(listing.stale, false, 'the line told again');
  assert.strictEqual(listing.week, 1);
  // What was kept is what a disk holds after a flush: a log with changes to apply, if the tab
  // went in the middle of a commit, which the next start applies; the league is then sound.
  const stored = await again.evaluate(async () => {
    const files = await window.sideline.storedGame('spring');
    const next = await window.sideline.run({ files, keys: '' });
    const bytes = Object.fromEntries(Object.entries(next.files).map(([n, t]) => [n, Uint8Array.from(atob(t), (c) => c.charCodeAt(0))]));
    try {
      await window.sideline.importZip(window.sideline.exportZip(bytes), await window.sideline.leagueFileNames());
      return { sound: true, status: next.status, names: Object.keys(next.files) };
    } catch (error) {
      return { sound: false, reason: error.message, names: Object.keys(next.files) };
    }
  });
  assert.strictEqual(stored.status, 3, 'the next start runs to a screen waiting for a key');
  assert.ok(!stored.names.includes('SIDELINE.JNL'));
  assert.ok(stored.sound, stored.reason);
  // The office's hand-off to the hub was committed: the week is under way in what was kept.
  assert.notDeepStrictEqual(support.differingFiles(await again.evaluate(() => window.sideline.storedGame('spring')),
                                                   support.folderFiles(path.join(native, 'data'))), []);

  // A zip from the terminal replaces the game only once it is accepted; a refused one leaves
  // the game as it was.
  const fflate = require(path.join(__dirname, '../node_modules/fflate'));
  const zipOf = (files, name) => {
    const entries = {};
    for (const [file, text] of Object.entries(files)) entries['data/' + file] = Buffer.from(text, 'base64');
    const zip = path.join(native, name);
    fs.writeFileSync(zip, fflate.zipSync(entries));
    return zip;
  };
  support.runNative(native, 'OFFICE', support.weekKeys);
  const week = support.folderFiles(path.join(native, 'data'));
  const before = await again.evaluate(() => window.sideline.storedGame('spring'));
  again.on('dialog', (dialog) => dialog.accept());
  const importZip = async (zip) => {
    await again.$eval('#message', (m) => { m.textContent = ''; });
    await again.$eval('#import-game input[name=name]', (input) => { input.value = 'spring'; });
    await (await again.$('#import-game input[name=zip]')).uploadFile(zip);
    await again.click('#import-game button');
    await again.waitForFunction(() => document.getElementById('message').textContent !== '');
    return again.$eval('#message', (m) => m.textContent);
  };
  const refused = await importZip(zipOf({ ...week, 'NAME.DAT': Buffer.from('"X"\r\n').toString('base64') }, 'bad.zip'));
  assert.match(refused, /refused by the checker/);
  assert.deepStrictEqual(await again.evaluate(() => window.sideline.storedGame('spring')), before);
  assert.match(await importZip(zipOf(week, 'week.zip')), /^Imported spring: /);
  assert.deepStrictEqual(support.differingFiles(await again.evaluate(() => window.sideline.storedGame('spring')), week), []);
  const listed2 = await again.$eval('#game-list tbody tr', (row) => [...row.cells].slice(2, 4).map((c) => c.textContent));
  assert.deepStrictEqual(listed2, ['1', '2'], 'season 1, week 2 next');
  await context.close();
  fs.rmSync(native, { recursive: true });
});

// The storage holds what a flush left: wherever the tab is closed, the league recovered from
// it (what its log holds applied) is a league as committed, and sound.
test('Chromium: the data folder at every flush of a week recovers to the last commit', async () => {
  const native = support.makeGame(support.scratch('native'), { linkNative: true });
  const start = support.folderFiles(path.join(native, 'data'));
  const outcome = await page.evaluate(async (files, keys) => {
    const result = await window.sideline.run({ files, keys, flushes: true });
    const journaled = (folder) => Object.keys(folder).some((name) => name.toUpperCase() === 'SIDELINE.JNL');
    const same = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());
    let committed = files;
    let hot = 0;
    const wrong = [];
    // A folder with the log holds a commit whose entry may be on the disk: it recovers to the
    // commit before or to the one the log completes (the next folder without the log).
    const nextCommitted = (i) => result.flushes.slice(i + 1).find((f) => !journaled(f)) || result.files;
    for (const [i, folder] of result.flushes.entries()) {
      if (!journaled(folder)) { committed = folder; continue; }
      hot += 1;
      const back = await window.sideline.recovered(folder);
      if (journaled(back) || !(same(back, committed) || same(back, nextCommitted(i)))) wrong.push(i);
    }
    return { count: result.flushes.length, hot, wrong, endsCommitted: same(committed, result.files) };
  }, start, Buffer.from(support.weekKeys, 'latin1').toString('base64'));
  assert.ok(outcome.hot >= 10, `flushes with a journal: ${outcome.hot} of ${outcome.count}`);
  assert.deepStrictEqual(outcome.wrong, [], 'flushes whose recovery is not the last commit');
  assert.ok(outcome.endsCommitted, 'the last flush is the league at the end');
  fs.rmSync(native, { recursive: true });
});
