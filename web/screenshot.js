// The README's picture of the page: a new league (seed 7) in headless Chromium, its first
// week played by keys typed on the page, the screen as the page shows it.
//   SIDELINE_BIN_DIR=build/bin node web/screenshot.js [build-web] [docs/images/page.png]
'use strict';
const path = require('path');
const { serve, launch } = require('./test/chromium');

(async () => {
  const site = path.join(path.resolve(process.argv[2] || 'build-web'), 'site');
  const picture = path.resolve(process.argv[3] || 'docs/images/page.png');
  const server = await serve(site);
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 600 });
  await page.goto(server.url + 'index.html');
  await page.waitForSelector('#games:not([hidden])');
  await page.type('#new-game input[name=name]', 'spring');
  await page.type('#new-game input[name=seed]', '7');
  await page.click('#new-game button');
  await page.waitForFunction(() => document.querySelector('#game-list tbody tr'));
  await page.select('#pace', 'fast');  // the pauses a tenth as long
  await page.click('#game-list tbody tr button');
  const screen = (pattern) => page.waitForFunction((p) => new RegExp(p).test(window.sideline.screenText()),
                                                   { timeout: 60000 }, pattern);
  await screen('F R O N T');
  await page.focus('#screen');
  await page.keyboard.press('KeyM');
  await screen('LET THEM RUN');
  await page.keyboard.press('KeyP');
  // The hub, then each period and its score until the roundup, then the office again.
  for (const end = Date.now() + 90000; Date.now() < end;) {
    const text = await page.evaluate(() => window.sideline.screenText());
    if (/P\.  PLAY WEEK 2/.test(text)) break;
    await page.keyboard.press(/H\.  /.test(text) ? 'KeyH' : 'Space');
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  await screen('PLAY WEEK 2');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.screenshot({ path: picture });
  console.log('wrote', picture);
  await browser.close();
  await server.close();
})().catch((error) => { console.error(error); process.exit(1); });
