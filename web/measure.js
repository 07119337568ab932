// The page's costs in headless Chromium (see docs/web.md):
//   SIDELINE_BIN_DIR=build/bin node web/measure.js [build-web]   (the native newleague makes the league)
// prints the site's size compressed, the first screen's time from opening the page, and a
// season's time per hand-off in the page.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { serve, launch } = require('./test/chromium');
const support = require('./test/support');

(async () => {
  const build = path.resolve(process.argv[2] || 'build-web');
  const site = path.join(build, 'site');
  let total = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const size = zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
    total += size;
    console.log(`${name.padEnd(20)} ${String(size).padStart(8)} bytes gzip -9`);
  }
  console.log(`${'the page, all files'.padEnd(20)} ${String(total).padStart(8)} bytes (${(total / 1024).toFixed(0)} KB)`);

  const game = support.makeGame(support.scratch('measure'), { linkNative: true });
  const files = support.folderFiles(path.join(game, 'data'));
  const server = await serve(site);
  const browser = await launch();
  const page = await browser.newPage();
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    // From opening the page to the office's first screen (a run whose keys end there).
    const opened = Date.now();
    await page.goto(server.url + 'index.html?test');
    await page.waitForFunction(() => window.sideline && window.sideline.ready);
    const result = await page.evaluate((files) => window.sideline.run({ files, keys: '' }), files);
    if (!/F R O N T/.test(result.screen)) throw new Error('no office screen');
    firsts.push(Date.now() - opened);
  }
  console.log(`first screen after opening: ${Math.min(...firsts)} ms best, ${Math.max(...firsts)} ms worst of 5`);
  // One hand-off alone: the hub, with no match week under way, hands straight off to the
  // office; next to the office started by itself (each to its first screen, 20 runs).
  const bare = await page.evaluate(async (files) => {
    const time = async (program) => {
      let best = Infinity;
      for (let i = 0; i < 20; ++i) {
        const start = performance.now();
        const result = await window.sideline.run({ files, keys: '', program });
        best = Math.min(best, performance.now() - start);
        if (result.programs.join() !== (program === 'during' ? 'during,OFFICE' : 'OFFICE')) throw new Error(result.programs.join());
      }
      return best;
    };
    return { office: await time('OFFICE'), hub: await time('during') };
  }, files);
  console.log(`a hand-off alone: the hub to the office ${bare.hub.toFixed(1)} ms, the office alone ` +
              `${bare.office.toFixed(1)} ms: ${(bare.hub - bare.office).toFixed(1)} ms the hub and its hand-off (best of 20)`);
  const keys = Buffer.from(support.seasonKeys(), 'latin1').toString('base64');
  const season = await page.evaluate(async (files, keys) => {
    const start = performance.now();
    const result = await window.sideline.run({ files, keys });
    return { ms: performance.now() - start, programs: result.programs.length, status: result.status };
  }, files, keys);
  const handOffs = season.programs - 1;
  console.log(`season and pre-season: ${handOffs} hand-offs in ${season.ms.toFixed(0)} ms, ` +
              `${(season.ms / handOffs).toFixed(2)} ms a hand-off (the programs' own work included)`);
  await browser.close();
  await server.close();
  fs.rmSync(game, { recursive: true });
})().catch((error) => { console.error(error); process.exit(1); });
