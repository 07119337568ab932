// The page: runs the suite's module (sideline.js, sideline.wasm) in a file system of its own,
// draws its screen, takes its keys and keeps the leagues in IndexedDB. index.html?test runs
// only the test API (window.sideline.run / replay, see docs/web.md).
'use strict';
(function () {
  const Programs = ['during', 'DRILLS', 'ROLLOVER', 'OFFICE', 'MATCH', 'ROUNDUP', 'STATS'];
  const Game = '/game';
  const Data = Game + '/data';

  // ---- bytes and base64 ----
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
  function fromBase64(text) {
    const binary = atob(text || '');
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  const utf8 = new TextEncoder();

  // ---- the module: compiled once, a fresh instance for every run ----
  let compiled = null;
  function compiledModule() {
    if (!compiled) {
      compiled = fetch('sideline.wasm').then((response) => {
        if (!response.ok) throw new Error('sideline.wasm: ' + response.status);
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.compile(bytes));
    }
    return compiled;
  }

  // Starts the suite in a game folder of its own: data/ holds files (name -> bytes), progs/
  // every program, screen.txt the screen when given. options: program, args, keys (bytes of
  // the headless standard input, or null for the page's own console), env, page, flush.
  // Resolves when the chain ends: { status, module, out, errors }.
  async function startSuite(options) {
    const wasm = await compiledModule();
    let finish;
    const finished = new Promise((resolve) => { finish = resolve; });
    const out = [];
    const errors = [];
    const programs = [];
    const keys = options.keys;
    let at = 0;
    const settings = {
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
        return {};
      },
      print: (text) => out.push(text),
      printErr: (text) => errors.push(text),
      preRun: [(module) => {
        const fs = module.FS;
        fs.mkdir(Game);
        fs.mkdir(Data);
        fs.mkdir(Game + '/progs');
        for (const program of Programs) {
          fs.writeFile(`${Game}/progs/${program}`, '');
          fs.chmod(`${Game}/progs/${program}`, 0o755);
        }
        for (const [name, bytes] of Object.entries(options.files || {})) {
          fs.writeFile(`${Data}/${name}`, bytes);
        }
        if (options.screen != null) fs.writeFile(`${Game}/screen.txt`, options.screen);
        if (options.recording != null) fs.writeFile(`${Game}/session.rec`, options.recording);
        fs.chdir(Game);
        module.ENV.SIDELINE_SCREEN = `${Game}/screen.txt`;
        for (const [name, value] of Object.entries(options.env || {})) module.ENV[name] = value;
      }],
      sidelinePage: options.page,
      sidelineFlush: options.flush,
      sidelineStarted: (program) => programs.push(program),
      sidelineFinished: (status) => finish(status),
    };
    if (keys) settings.stdin = () => (at < keys.length ? keys[at++] : null);
    const module = await createSideline(settings);
    if (options.onModule) options.onModule(module);
    module.callMain(options.args || [options.program || 'OFFICE']);
    const status = await finished;
    return { status, module, out, errors, programs };
  }

  function readFolder(fs, folder) {
    const files = {};
    for (const name of fs.readdir(folder).sort()) {
      if (name === '.' || name === '..') continue;
      if (fs.isFile(fs.stat(`${folder}/${name}`).mode)) {
        files[name] = fs.readFile(`${folder}/${name}`);
      }
    }
    return files;
  }
  function readText(fs, path) {
    try { return fs.readFile(path, { encoding: 'utf8' }); } catch (error) { return ''; }
  }

  // ---- the test API (docs/web.md): the headless mode's rules ----
  function filesFromBase64(files) {
    const bytes = {};
    for (const [name, text] of Object.entries(files || {})) {
      if (!/^[A-Za-z0-9._-]+$/.test(name) || name === '.' || name === '..') {
        throw new Error('not a plain file name: ' + name);
      }
      bytes[name] = fromBase64(text);
    }
    return bytes;
  }
  function filesToBase64(files) {
    const texts = {};
    for (const [name, bytes] of Object.entries(files)) texts[name] = toBase64(bytes);
    return texts;
  }

  // flushes: true adds the data folder as each flush to the disk found it (what the storage
  // would hold if the tab were closed right after it).
  async function run({ files, keys, clock, program, screen, flushes } = {}) {
    const flushed = [];
    let module = null;
    const result = await startSuite({
      files: filesFromBase64(files), keys: fromBase64(keys || ''), program: program || 'OFFICE',
      screen, env: { SIDELINE_CLOCK: String(clock == null ? 36000 : clock) },
      onModule: (m) => { module = m; },
      flush: flushes ? async () => { flushed.push(filesToBase64(readFolder(module.FS, Data))); } : undefined,
    });
    return {
      flushes: flushes ? flushed : undefined,
      status: result.status,
      screen: readText(result.module.FS, `${Game}/screen.txt`),
      files: filesToBase64(readFolder(result.module.FS, Data)),
      errors: result.errors.join('\n'),
      programs: result.programs,
    };
  }

  async function replay({ recording, files, screen } = {}) {
    const result = await startSuite({
      files: filesFromBase64(files), keys: new Uint8Array(0), recording, screen,
      env: { SIDELINE_REPLAY: `${Game}/session.rec` },
    });
    const fs = result.module.FS;
    const verdict = readText(fs, `${Game}/replay-verdict.txt`);
    return {
      status: result.status,
      screen: readText(fs, `${Game}/screen.txt`),
      files: filesToBase64(readFolder(fs, Data)),
      exact: verdict.startsWith('exact\n'),
      verdict: verdict.slice(verdict.indexOf('\n') + 1),
      errors: result.errors.join('\n'),
    };
  }

  // ---- the screen ----
  const Palette = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
    '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55',
    '#ffffff'];
  // The box characters 0xB3 to 0xDA as their arms: up, down, left, right (1 single, 2 double).
  const Boxes = {
    0xB3: [1, 1, 0, 0], 0xB4: [1, 1, 1, 0], 0xB5: [1, 1, 2, 0], 0xB6: [2, 2, 1, 0],
    0xB7: [0, 2, 1, 0], 0xB8: [0, 1, 2, 0], 0xB9: [2, 2, 2, 0], 0xBA: [2, 2, 0, 0],
    0xBB: [0, 2, 2, 0], 0xBC: [2, 0, 2, 0], 0xBD: [2, 0, 1, 0], 0xBE: [1, 0, 2, 0],
    0xBF: [0, 1, 1, 0], 0xC0: [1, 0, 0, 1], 0xC1: [1, 0, 1, 1], 0xC2: [0, 1, 1, 1],
    0xC3: [1, 1, 0, 1], 0xC4: [0, 0, 1, 1], 0xC5: [1, 1, 1, 1], 0xC6: [1, 1, 0, 2],
    0xC7: [2, 2, 0, 1], 0xC8: [2, 0, 0, 2], 0xC9: [0, 2, 0, 2], 0xCA: [2, 0, 2, 2],
    0xCB: [0, 2, 2, 2], 0xCC: [2, 2, 0, 2], 0xCD: [0, 0, 2, 2], 0xCE: [2, 2, 2, 2],
    0xCF: [1, 0, 2, 2], 0xD0: [2, 0, 1, 1], 0xD1: [0, 1, 2, 2], 0xD2: [0, 2, 1, 1],
    0xD3: [2, 0, 0, 1], 0xD4: [1, 0, 0, 2], 0xD5: [0, 1, 0, 2], 0xD6: [0, 2, 0, 1],
    0xD7: [2, 2, 1, 1], 0xD8: [1, 1, 2, 2], 0xD9: [1, 0, 1, 0], 0xDA: [0, 1, 0, 1],
  };

  class ScreenView {
    constructor(canvas, glyphs) {
      this.canvas = canvas;
      this.glyphs = glyphs;  // code -> the Unicode text the module gives for it
      this.cells = new Uint8Array(6000);
      for (let i = 0; i < 2000; ++i) { this.cells[3 * i] = 32; this.cells[3 * i + 1] = 7; }
      this.cursor = { row: 1, column: 1, shown: false };
      this.blinkOn = true;
      this.resize();
      window.addEventListener('resize', () => this.resize());
      setInterval(() => { this.blinkOn = !this.blinkOn; this.draw(); }, 267);
    }
    // Whole device pixels a cell (9 by 16 in shape), as large as the window allows.
    resize() {
      const ratio = window.devicePixelRatio || 1;
      const width = Math.max(window.innerWidth - 8, 160) * ratio;
      const height = Math.max(window.innerHeight - 90, 100) * ratio;
      const w = Math.max(4, Math.floor(Math.min(width / 80, (height / 25) * 9 / 16)));
      const h = Math.max(8, Math.round(w * 16 / 9));
      this.w = w;
      this.h = h;
      this.canvas.width = 80 * w;
      this.canvas.height = 25 * h;
      this.canvas.style.width = `${(80 * w) / ratio}px`;
      this.canvas.style.height = `${(25 * h) / ratio}px`;
      this.draw();
    }
    show(cells, row, column, shown) {
      this.cells.set(cells);
      this.cursor = { row, column, shown: !!shown };
      this.draw();
    }
    draw() {
      if (this.pending) return;
      this.pending = true;
      requestAnimationFrame(() => { this.pending = false; this.paint(); });
    }
    paint() {
      const g = this.canvas.getContext('2d');
      const { w, h } = this;
      g.textBaseline = 'middle';
      g.textAlign = 'center';
      g.font = `${Math.round(h * 0.8)}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
      for (let row = 0; row < 25; ++row) {
        for (let column = 0; column < 80; ++column) {
          const at = 3 * (row * 80 + column);
          const code = this.cells[at];
          const foreground = this.cells[at + 1];
          const x = column * w;
          const y = row * h;
          g.fillStyle = Palette[this.cells[at + 2] & 7];
          g.fillRect(x, y, w, h);
          if (foreground >= 16 && !this.blinkOn) continue;
          g.fillStyle = Palette[foreground & 15];
          this.glyph(g, code, x, y);
        }
      }
      const { row, column, shown } = this.cursor;
      if (shown && this.blinkOn && row >= 1 && row <= 25 && column >= 1 && column <= 80) {
        const at = 3 * ((row - 1) * 80 + column - 1);
        g.fillStyle = Palette[this.cells[at + 1] & 15];
        g.fillRect((column - 1) * w, row * h - Math.max(2, Math.round(h / 8)), w,
                   Math.max(2, Math.round(h / 8)));
      }
    }
    glyph(g, code, x, y) {
      const { w, h } = this;
      if (code === 0 || code === 32 || code === 255) return;
      if (Boxes[code]) return this.box(g, Boxes[code], x, y);
      switch (code) {
        case 0xDB: return g.fillRect(x, y, w, h);
        case 0xDC: return g.fillRect(x, y + Math.floor(h / 2), w, h - Math.floor(h / 2));
        case 0xDF: return g.fillRect(x, y, w, Math.floor(h / 2));
        case 0xDD: return g.fillRect(x, y, Math.floor(w / 2), h);
        case 0xDE: return g.fillRect(x + Math.floor(w / 2), y, w - Math.floor(w / 2), h);
        case 0xB0: case 0xB1: case 0xB2: {
          // The shades' dot patterns (a quarter, a half, three quarters of the dots), in dots
          // of a ninth of the cell's width.
          const dot = Math.max(1, Math.round(w / 9));
          for (let row = 0; row * dot < h; ++row) {
            for (let column = 0; column * dot < w; ++column) {
              const odd = (row + column) % 2 === 1;
              const on = code === 0xB1 ? odd
                : code === 0xB0 ? (row % 2 === 0 && column % 2 === 0)
                  : !(row % 2 === 1 && column % 2 === 1);
              if (on) g.fillRect(x + column * dot, y + row * dot, Math.min(dot, w - column * dot), Math.min(dot, h - row * dot));
            }
          }
          return;
        }
        default:
          g.fillText(this.glyphs[code], x + w / 2, y + h / 2);
      }
    }
    // Lines on whole pixels; a double arm's two lines meet the other arms as the glyph has them.
    box(g, [up, down, left, right], x, y) {
      const { w, h } = this;
      const t = Math.max(1, Math.round(w / 9));
      const gap = t + Math.max(1, Math.round(w / 9));
      const cx = x + Math.floor(w / 2) - Math.floor(t / 2);
      const cy = y + Math.floor(h / 2) - Math.floor(t / 2);
      const horizontal = (from, to, at) => g.fillRect(Math.min(from, to), at, Math.abs(to - from) + t, t);
      const vertical = (from, to, at) => g.fillRect(at, Math.min(from, to), t, Math.abs(to - from) + t);
      const doubleAcross = (a, b) => a === 2 || b === 2;
      // Where an arm's line stops near the centre: c, or one of the lines across (c +- gap).
      const stop = (c, toward, side, sameSide, otherSide, opposite, acrossDouble) => {
        // toward: +1 for the right/down arm, -1 for the left/up arm; side: -1 or +1 (the line's side)
        if (side === 0) {  // a single arm
          if (opposite) return c;
          if (!acrossDouble) return c;
          return (sameSide && otherSide) ? c + toward * gap : c - toward * gap;
        }
        const onSide = side < 0 ? sameSide : otherSide;
        const offSide = side < 0 ? otherSide : sameSide;
        if (onSide === 2) return c + toward * gap;
        if (opposite) return c;
        if (offSide === 2) return c - toward * gap;
        return c;
      };
      const arms = [
        [right, +1, 'h', up, down, left], [left, -1, 'h', up, down, right],
        [down, +1, 'v', left, right, up], [up, -1, 'v', left, right, down],
      ];
      for (const [kind, toward, axis, before, after, opposite] of arms) {
        if (!kind) continue;
        const across = doubleAcross(before, after);
        const sides = kind === 2 ? [-1, +1] : [0];
        for (const side of sides) {
          if (axis === 'h') {
            const at = cy + side * gap;
            const end = toward > 0 ? x + w - t : x;
            horizontal(stop(cx, toward, side, before, after, opposite, across), end, at);
          } else {
            const at = cx + side * gap;
            const end = toward > 0 ? y + h - t : y;
            vertical(stop(cy, toward, side, before, after, opposite, across), end, at);
          }
        }
      }
    }
    // The text of a row, for the key row.
    rowText(row) {
      let text = '';
      for (let column = 0; column < 80; ++column) text += this.glyphs[this.cells[3 * ((row - 1) * 80 + column)]];
      return text;
    }
  }

  // ---- keys ----
  const ScanCodes = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79, PageUp: 73,
    PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65,
    F8: 66, F9: 67, F10: 68,
  };
  const Codes = { Enter: [13], Backspace: [8], Tab: [9], Escape: [27] };

  // The key bytes of a keyboard event, as the terminal gives them; null for none.
  // The browser's own keys (reload, find, the address bar, print, focus) stay the browser's
  // while a game is played: the programs never need them.
  function isBrowserKey(event) {
    if (event.key === 'F5' || event.key === 'Tab') return true;
    return (event.ctrlKey || event.metaKey) && !event.altKey && /^[rflp]$/i.test(event.key);
  }

  function keyBytes(event, codeOf) {
    if (event.key in ScanCodes) return [0, ScanCodes[event.key]];
    if (event.key in Codes) return Codes[event.key];
    if (event.ctrlKey && event.key === ' ') return [0, 3];
    if (event.ctrlKey && /^[a-zA-Z]$/.test(event.key)) return [event.key.toUpperCase().charCodeAt(0) - 64];
    if (event.altKey || event.metaKey || event.ctrlKey) return null;
    if ([...event.key].length !== 1) return null;
    const code = codeOf(event.key);
    return code == null ? null : [code];
  }

  class PageConsole {
    constructor(view) {
      this.view = view;
      this.queue = [];
      this.waiting = null;
      this.channel = new MessageChannel();
      this.turns = [];
      this.channel.port1.onmessage = () => { const wake = this.turns.shift(); if (wake) wake(); };
      this.onScreen = () => {};
    }
    type(bytes) {
      this.queue.push(...bytes);
      if (this.waiting && this.queue.length) {
        const wake = this.waiting;
        this.waiting = null;
        wake(this.queue.shift());
      }
    }
    // The module's side (web/library.js).
    present(cells, row, column, shown) { this.view.show(cells, row, column, shown); this.onScreen(); }
    takeKey() { return this.queue.length ? this.queue.shift() : -1; }
    nextKey() {
      if (this.queue.length) return Promise.resolve(this.queue.shift());
      return new Promise((resolve) => { this.waiting = resolve; });
    }
    yieldTurn(wake) { this.turns.push(wake); this.channel.port2.postMessage(0); }
    // The terminal's bell: a short beep (the page has been typed on, so it may sound).
    bell() {
      try {
        this.audio = this.audio || new AudioContext();
        const tone = this.audio.createOscillator();
        const level = this.audio.createGain();
        level.gain.value = 0.05;
        tone.frequency.value = 800;
        tone.connect(level).connect(this.audio.destination);
        tone.start();
        tone.stop(this.audio.currentTime + 0.1);
      } catch (error) { /* no sound: the game goes on */ }
    }
  }

  // A button for every key the screen offers: the options ("P.  PLAY ...", "A. ..."), the
  // keys its key line names, and the keys every screen may take.
  function offeredKeys(view) {
    const keys = new Map();
    for (let row = 1; row <= 25; ++row) {
      const text = view.rowText(row);
      // "P.  PLAY WEEK 2", "A - SPEED TRIAL", "(Y/N)"
      for (const match of text.matchAll(/(?:^|[\s>│║])([A-Z0-9])(?:\.\s| - )/g)) {
        keys.set(match[1], [match[1].charCodeAt(0)]);
      }
      for (const match of text.matchAll(/\b([A-Z])\/([A-Z])\b/g)) {
        for (const letter of [match[1], match[2]]) keys.set(letter, [letter.charCodeAt(0)]);
      }
    }
    const line = view.rowText(25);
    for (const match of line.matchAll(/\bF(10|[1-9])\b/g)) keys.set('F' + match[1], [0, 58 + Number(match[1])]);
    for (const match of line.matchAll(/(?:^|\s)([A-Z?])(?=[:=\s])/g)) keys.set(match[1], [match[1].charCodeAt(0)]);
    keys.set('Enter', [13]);
    keys.set('Space', [32]);
    keys.set('Esc', [27]);
    keys.set('↑', [0, 72]);
    keys.set('↓', [0, 80]);
    keys.set('←', [0, 75]);
    keys.set('→', [0, 77]);
    return keys;
  }

  // ---- the leagues in IndexedDB ----
  // games: name -> { name, club, season, week }; files: [game, file] -> bytes. A run writes
  // the data folder at every flush in one transaction: the storage holds what a disk would.
  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('sideline', 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('games', { keyPath: 'name' });
        request.result.createObjectStore('files');
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  function done(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('aborted'));
    });
  }
  function requested(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function listGames(db) {
    return requested(db.transaction('games').objectStore('games').getAll());
  }
  async function loadGame(db, name) {
    const store = db.transaction('files').objectStore('files');
    const range = IDBKeyRange.bound([name, ''], [name, '\uffff']);
    const [keys, values] = await Promise.all([requested(store.getAllKeys(range)),
                                              requested(store.getAll(range))]);
    const files = {};
    keys.forEach((key, i) => { files[key[1]] = new Uint8Array(values[i]); });
    return files;
  }
  // Writes a whole data folder in one transaction: what was there before goes.
  async function storeGame(db, game, files, previous) {
    const transaction = db.transaction(['games', 'files'], 'readwrite');
    const store = transaction.objectStore('files');
    for (const name of Object.keys(previous || {})) {
      if (!(name in files)) store.delete([game.name, name]);
    }
    for (const [name, bytes] of Object.entries(files)) {
      if (!previous || !sameBytes(previous[name], bytes)) store.put(bytes, [game.name, name]);
    }
    transaction.objectStore('games').put(game);
    await done(transaction);
  }
  // The list's line of a game alone (its files untouched).
  async function storeListing(db, game) {
    const transaction = db.transaction('games', 'readwrite');
    transaction.objectStore('games').put(game);
    await done(transaction);
  }
  async function deleteGame(db, name) {
    const transaction = db.transaction(['games', 'files'], 'readwrite');
    transaction.objectStore('files').delete(IDBKeyRange.bound([name, ''], [name, '\uffff']));
    transaction.objectStore('games').delete(name);
    await done(transaction);
  }
  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The league as last committed: a journal that a closed tab left is rolled back first, as
  // the next program's start would.
  async function recovered(files) {
    if (!Object.keys(files).some((name) => name.toUpperCase() === 'SIDELINE.JNL')) return files;
    const result = await startSuite({ files, keys: new Uint8Array(0), args: ['--recover'] });
    if (result.status !== 0) throw new Error(result.errors.join('\n') || 'the league cannot be recovered');
    return readFolder(result.module.FS, Data);
  }

  // What the module says of a league: its club, season and next week.
  async function describe(files) {
    const result = await startSuite({ files: await recovered(files), keys: new Uint8Array(0),
                                      args: ['--describe'] });
    if (result.status !== 0) throw new Error(result.errors.join('\n') || 'not a league');
    const [club, season, week, over] = result.out;
    return { club, season: Number(season), week: Number(week), over: over === '1' };
  }

  // ---- zip import and export ----
  // The run's log a terminal leaves is written ahead with zeros past 1 MB: it has its own limit.
  const ZipLimits = { files: 64, fileBytes: 1 << 20, logBytes: 4 << 20, totalBytes: 8 << 20 };
  const isLog = (name) => name.toUpperCase() === 'SIDELINE.JNL';

  // A league as last committed (see recovered): its data folder as data/ in the zip.
  function exportZip(files) {
    const entries = {};
    for (const [name, bytes] of Object.entries(files)) {
      if (name.toUpperCase() === 'SIDELINE.JNL') throw new Error('A stopped run is not rolled back');
      entries['data/' + name] = [bytes, { level: 6, mtime: new Date(2000, 0, 1) }];
    }
    return fflate.zipSync(entries);
  }

  // An untrusted zip: plain names of the files a league has, each within its limit, whatever
  // the archive claims; a terminal's run log applied (whole, and only over the files it was
  // written over) or refused, as a program's start would; then the league as the checker's
  // rules read it. Throws with the reason.
  // The first reasons of a refusal, a line each, and how many more there are.
  function said(problems, most = 10) {
    const shown = problems.slice(0, most);
    if (problems.length > most) shown.push(`... and ${problems.length - most} more`);
    return shown.join('\n');
  }

  async function importZip(bytes, leagueFiles) {
    if (bytes.length > ZipLimits.totalBytes) throw new Error('The zip is larger than 8 MB');
    const allowed = new Set(leagueFiles.map((name) => name.toUpperCase()));
    const files = {};
    let total = 0;
    let count = 0;
    const problems = [];
    const plain = (entry) => (entry.name.startsWith('data/') ? entry.name.slice(5) : entry.name);
    const limitOf = (name) => (isLog(name) ? ZipLimits.logBytes : ZipLimits.fileBytes);
    const unzip = () => fflate.unzipSync(bytes, {
      filter(entry) {
        count += 1;
        const name = plain(entry);
        if (entry.name === 'data/') return false;
        if (count > ZipLimits.files) {
          if (count === ZipLimits.files + 1) problems.unshift(`more than ${ZipLimits.files} entries`);
        } else if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || name.includes('..')) {
          problems.push(`${entry.name}: not a plain file name (no folders, no "..", no links)`);
        } else if (!allowed.has(name.toUpperCase()) && !isLog(name)) {
          problems.push(`${entry.name}: not a file of a league`);
        } else if (entry.originalSize > limitOf(name) || entry.size > limitOf(name)) {
          problems.push(`${entry.name}: larger than ${limitOf(name)} bytes`);
        } else if ((total += entry.originalSize) > ZipLimits.totalBytes) {
          problems.push('more than 8 MB unpacked');
        } else if (name.toUpperCase() in files) {
          problems.push(`${entry.name}: twice in the zip`);
        } else {
          files[name.toUpperCase()] = name;
          return problems.length === 0;
        }
        return false;
      },
    });
    let unpacked;
    try {
      unpacked = unzip();
    } catch (error) {
      if (problems.length) throw new Error('The zip is refused:\n' + said(problems));
      throw new Error(`The file is not a zip the page can read (${error.message || error})`);
    }
    if (problems.length) throw new Error('The zip is refused:\n' + said(problems));
    let league = {};
    for (const [path, content] of Object.entries(unpacked)) {
      const name = path.startsWith('data/') ? path.slice(5) : path;
      // What the archive claimed is not trusted: the bytes are measured again.
      if (content.length > limitOf(name)) throw new Error(`The zip is refused:\n${path}: too large`);
      league[name] = content;
    }
    try {
      league = await recovered(league);
    } catch (error) {
      throw new Error('The zip is refused:\ndata/SIDELINE.JNL: ' + error.message);
    }
    const check = await startSuite({ files: league, keys: new Uint8Array(0), args: ['--check'] });
    if (check.status !== 0) {
      throw new Error('The league in the zip is refused by the checker:\n' +
                      (check.out.concat(check.errors).join('\n') || 'status ' + check.status));
    }
    return league;
  }

  // ---- the page ----
  async function codePage() {
    const module = await createSideline({
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        compiledModule().then((wasm) => WebAssembly.instantiate(wasm, imports)
          .then((instance) => receive(instance, wasm)));
        return {};
      },
    });
    const glyphs = [];
    const codes = new Map();
    for (let code = 0; code < 256; ++code) {
      const text = String.fromCodePoint(module._sideline_unicode_of(code));
      glyphs.push(code === 0 ? ' ' : text);
      if (code >= 32 && !codes.has(text)) codes.set(text, code);
    }
    return { glyphs, codeOf: (text) => (codes.has(text) ? codes.get(text) : null) };
  }

  let codePageOnce = null;
  function codes() { return codePageOnce || (codePageOnce = codePage()); }
  // The key bytes of a keyboard event (or an object of its key and modifier fields).
  // The bytes a key gives the programs; null for one they never see (the browser's own too).
  async function keysOf(event) {
    return isBrowserKey(event) ? null : keyBytes(event, (await codes()).codeOf);
  }

  function say(text) { document.getElementById('message').textContent = text; }

  async function startPage() {
    const db = await openStore();
    // The leagues are the player's own: asked to be kept, not evicted when the browser wants room.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    const { glyphs, codeOf } = await codes();
    const gamesSection = document.getElementById('games');
    const playSection = document.getElementById('play');
    const canvas = document.getElementById('screen');
    const view = new ScreenView(canvas, glyphs);
    window.sideline.screenText = () => Array.from({ length: 25 }, (_, i) => view.rowText(i + 1)).join('\n');
    window.sideline.screenModel = () => ({ cells: Array.from(view.cells), w: view.w, h: view.h, palette: Palette });
    window.sideline.storedGame = (name) => loadGame(db, name).then(filesToBase64);
    window.sideline.listing = async (name) => (await listGames(db)).find((game) => game.name === name);
    const consoleOfPage = new PageConsole(view);
    const keyRow = document.getElementById('key-row');
    const pace = document.getElementById('pace');
    pace.value = localStorage.getItem('sideline-pace') || '';
    pace.onchange = () => localStorage.setItem('sideline-pace', pace.value);

    consoleOfPage.onScreen = () => {
      const keys = offeredKeys(view);
      const labels = [...keys.keys()].join('|');
      if (keyRow.dataset.labels === labels) return;
      keyRow.dataset.labels = labels;
      keyRow.replaceChildren(...[...keys].map(([label, bytes]) => {
        const button = document.createElement('button');
        button.textContent = label;
        button.onclick = () => { consoleOfPage.type(bytes); canvas.focus(); };
        return button;
      }));
    };
    // While a game plays, every key of the page goes to it.
    document.addEventListener('keydown', (event) => {
      if (playSection.hidden || event.target instanceof HTMLInputElement) return;
      if (isBrowserKey(event)) return;
      const bytes = keyBytes(event, codeOf);
      if (!bytes) return;
      event.preventDefault();
      consoleOfPage.type(bytes);
    });

    async function showGames() {
      document.getElementById('loading').hidden = true;
      playSection.hidden = true;
      gamesSection.hidden = false;
      const games = await listGames(db);
      // A game whose tab was closed while it played: its line told again from its files.
      for (const game of games.filter((g) => g.stale)) {
        try {
          Object.assign(game, await describe(await recovered(await loadGame(db, game.name))));
          game.stale = false;
          await storeListing(db, game);
        } catch (error) { /* the list keeps what it knew */ }
      }
      const body = document.querySelector('#game-list tbody');
      body.replaceChildren(...games.map((game) => {
        const row = document.createElement('tr');
        for (const text of [game.name, game.club, game.season, game.over ? 'season over' : game.week]) {
          const cell = document.createElement('td');
          cell.textContent = String(text);
          row.append(cell);
        }
        const actions = document.createElement('td');
        const button = (label, action) => {
          const b = document.createElement('button');
          b.textContent = label;
          b.onclick = () => action().catch((error) => say(String(error.message || error)));
          actions.append(b);
        };
        button('Play', () => play(game));
        button('Export', async () => {
          const zip = exportZip(await recovered(await loadGame(db, game.name)));
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
          link.download = `${game.name}.zip`;
          link.click();
        });
        button('Delete', async () => {
          if (!confirm(`Delete the game ${game.name}?`)) return;
          const deleted = await navigator.locks.request(`sideline-game-${game.name}`, { ifAvailable: true },
            async (lock) => lock && (await deleteGame(db, game.name), true));
          if (!deleted) throw new Error(`The game ${game.name} is open in another tab.`);
          await showGames();
        });
        row.append(actions);
        return row;
      }));
    }

    // One tab at a time writes a game: the page holds the game's lock while it plays.
    async function play(game) {
      const locked = await navigator.locks.request(`sideline-game-${game.name}`,
                                                   { ifAvailable: true }, async (lock) => {
        if (!lock) return false;
        await playLocked(game);
        return true;
      });
      if (!locked) say(`The game ${game.name} is open in another tab.`);
    }

    async function playLocked(game) {
      let stored = await loadGame(db, game.name);
      say('');
      gamesSection.hidden = true;
      playSection.hidden = false;
      canvas.focus();
      let module = null;
      const status = document.getElementById('play-status');
      status.textContent = `${game.name}: ${game.club}`;
      document.title = `${game.name}: ${game.club} - Sideline`;
      // The list's line is told again from the files when the list is next shown, should the
      // tab be closed before the game's end.
      const flush = async () => {
        const files = readFolder(module.FS, Data);
        game.stale = true;
        await storeGame(db, game, files, stored);
        stored = files;
      };
      const result = await startSuite({
        files: stored, keys: null, program: 'OFFICE', page: consoleOfPage, flush,
        env: { SIDELINE_PAGE: '1', SIDELINE_PACE: pace.value },
        onModule: (m) => { module = m; },
      });
      const files = readFolder(module.FS, Data);
      try {
        Object.assign(game, await describe(files));
        game.stale = false;
      } catch (error) { /* the list keeps what it knew */ }
      await storeGame(db, game, files, stored);
      document.title = 'Sideline';
      say(result.status === 0 ? '' : `The suite stopped (status ${result.status}): ${result.errors.join(' ')}`);
      await showGames();
    }

    document.getElementById('new-game').onsubmit = async (event) => {
      event.preventDefault();
      const form = event.target;
      const name = form.name.value;
      try {
        if ((await listGames(db)).some((game) => game.name === name)) throw new Error(`There is a game ${name} already.`);
        const seed = form.seed.value || String(Math.floor(Math.random() * 1e9));
        const made = await startSuite({ files: {}, keys: new Uint8Array(0), args: ['--new-league', seed] });
        if (made.status !== 0) throw new Error(made.errors.join('\n'));
        const files = readFolder(made.module.FS, Data);
        const game = { name, seed: Number(seed), ...(await describe(files)) };
        await storeGame(db, game, files, null);
        say(`New league ${name}: ${game.club} (seed ${seed})`);
        await showGames();
      } catch (error) { say(String(error.message || error)); }
    };

    document.getElementById('import-game').onsubmit = async (event) => {
      event.preventDefault();
      const form = event.target;
      const name = form.name.value;
      try {
        const bytes = new Uint8Array(await form.zip.files[0].arrayBuffer());
        const files = await importZip(bytes, await leagueFileNames());
        const game = { name, ...(await describe(files)) };
        const existing = (await listGames(db)).some((g) => g.name === name);
        if (existing && !confirm(`Replace the game ${name} with the imported league?`)) return;
        // The game it replaces stays until the new one is accepted: one transaction, and
        // never while another tab plays it.
        const stored = await navigator.locks.request(`sideline-game-${name}`, { ifAvailable: true },
          async (lock) => {
            if (!lock) return false;
            await storeGame(db, game, files, existing ? await loadGame(db, name) : null);
            return true;
          });
        if (!stored) throw new Error(`The game ${name} is open in another tab.`);
        say(`Imported ${name}: ${game.club}, season ${game.season}`);
        await showGames();
      } catch (error) { say(String(error.message || error)); }
    };

    await showGames();
  }

  // The files a league may hold, as the module's checker knows them.
  async function leagueFileNames() {
    const result = await startSuite({ files: {}, keys: new Uint8Array(0), args: ['--league-files'] });
    return result.out.filter((line) => line);
  }

  // The test API's form of recovered: file names to bytes in base64.
  const recoveredFolder = async (files) => filesToBase64(await recovered(filesFromBase64(files)));

  window.sideline = { run, replay, importZip, exportZip, recovered: recoveredFolder, leagueFileNames,
                      describe, keysOf,
                      ScreenView, codes,
                      ready: compiledModule().then(() => true) };
  if (new URLSearchParams(location.search).has('test')) {
    document.title = 'Sideline (test mode)';
    document.getElementById('loading').hidden = true;
  } else {
    // Shown where the loading was, not in the games' hidden section: a start that fails says
    // so, whichever of its steps failed (the module's fetch fails apart from the page's start).
    const loading = document.getElementById('loading');
    const startFailed = (error) => {
      if (loading.hidden) return;  // the list is up: a later failure is said beside it
      loading.textContent = 'Sideline could not start: ' + String((error && error.message) || error);
    };
    window.sideline.ready.catch(startFailed);
    startPage().catch(startFailed);
  }
})();
