// CPU of an idle page's main thread, in the system's headless Chromium at 390 x 844, ratio 3:
// the menu, and an Orbfall game after its first drop has settled, each left alone for 10 s
// (DevTools `TaskDuration` over the span, as a share of one core, and the frames the page
// built), against the floor: a page holding only a canvas of the same size, measured the same
// way in the same browser.
//
//   node bench/web_idle.mjs [--runs N] [SITE_DIR]      (SITE_DIR: build/web/site by default)
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/browser/package.json'));
const {chromium} = require('playwright-core');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt < 0 ? 3 : Number(args.splice(runsAt, 2)[1]);
const site = path.resolve(args[0] ?? path.join(here, '../build/web/site'));
if (!fs.existsSync(path.join(site, 'orbfall.wasm'))) {
  console.error(`web_idle: no build in ${site} (scripts/web.sh --build-only)`);
  process.exit(2);
}
const SPAN_MS = 10000;

const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.json': 'application/json'
};
const blank = '<!doctype html><canvas style=\'width:100vw;height:100vh\'></canvas>';
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  if (name === '/blank.html') return res.writeHead(200, {'Content-Type': 'text/html'}).end(blank);
  const file = path.join(site, name);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory())
    return res.writeHead(404).end();
  res.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;
const browserPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find(fs.existsSync);

// Share of a core (%) and frames built over SPAN_MS of doing nothing.
async function idle(page, cdp) {
  const metric = async () => (await cdp.send('Performance.getMetrics'))
                                 .metrics.find((m) => m.name === 'TaskDuration')
                                 .value;
  const frames = () => page.evaluate(() => window.orbfallFrames ?? 0);
  const t0 = await metric(), f0 = await frames(), w0 = Date.now();
  await page.waitForTimeout(SPAN_MS);
  const t1 = await metric(), f1 = await frames(), span = (Date.now() - w0) / 1000;
  return {cpu: ((t1 - t0) / span) * 100, frames: f1 - f0};
}

const result = {
  blank: [],
  menu: [],
  game: []
};
for (let run = 0; run < runs; ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbfall-idle-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
    args: [
      '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'
    ],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`${base}/blank.html`);
  await page.waitForTimeout(1000);
  result.blank.push(await idle(page, cdp));

  await page.goto(`${base}/index.html`);
  await page.waitForFunction(
      () => window.orbfallFirstFrameMs !== undefined, null, {timeout: 20000});
  const tap = async (name) => {
    const at = await page.evaluate((q) => OrbfallPage.probe(q), `locate ${name}`);
    if (at.x === undefined) return false;
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(250);
    return true;
  };
  // The consent form is asked once over the menu; a player past the tutorial.
  for (let i = 0; i < 30 && !(await tap('ConsentAccept')); ++i) await page.waitForTimeout(100);
  await page.evaluate(() => {
    const services = localStorage.getItem('orbfall.services');
    localStorage.clear();
    if (services) localStorage.setItem('orbfall.services', services);
    localStorage.setItem(
        'orbfall.prefs', JSON.stringify({version: 1, values: {orbfall_stut: {i: 1}}}));
  });
  await page.reload();
  await page.waitForFunction(
      () => window.orbfallFirstFrameMs !== undefined, null, {timeout: 20000});
  await page.waitForTimeout(3000);
  result.menu.push(await idle(page, cdp));

  await tap('OrbfallButton');
  await page.waitForTimeout(500);
  if (!(await tap('continueGameButton'))) {
    await tap('Settings_NewGameButton');
    await tap('ChooseDifficultyButton_1');
  }
  await page.waitForTimeout(800);
  const at = await page.evaluate(() => OrbfallPage.probe('world 0 0'));
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(4000);
  result.game.push(await idle(page, cdp));
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
server.close();
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
for (const [name, list] of Object.entries(result)) {
  const cpu = list.map((r) => r.cpu), frames = list.map((r) => r.frames);
  console.log(
      `idle ${name}: median ${median(cpu).toFixed(3)} % of a core, ${median(frames)} frames ` +
      `in ${SPAN_MS / 1000} s (${cpu.map((c) => c.toFixed(3)).join(' ')}; frames ${
          frames.join(' ')})`);
}
