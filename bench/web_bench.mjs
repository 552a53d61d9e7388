// Figures of the web build in the system's headless Chromium at 390 x 844, ratio 3: time from
// navigation to the first menu frame (in a new browser each run, and after a reload), and the
// CPU of the page's main thread per frame while Orbfall drops balls and pops chains.
//
//   node bench/web_bench.mjs [SITE_DIR] [RUNS]     (after scripts/web.sh --build-only)
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../tests/browser/package.json"));
const { chromium } = require("playwright-core");

const site = path.resolve(process.argv[2] ?? path.join(here, "../build/web/site"));
const runs = Number(process.argv[3] ?? 5);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".ttf": "font/ttf" };
const server = http.createServer((req, res) => {
  const file = path.join(site, new URL(req.url, "http://x").pathname);
  if (!file.startsWith(site) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browserPath = ["/usr/lib/chromium/chromium", "/usr/bin/chromium"].find(fs.existsSync);

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const firstFrame = (page) =>
  page.waitForFunction(() => window.orbfallFirstFrameMs !== undefined, null, { timeout: 20000 })
    .then(() => page.evaluate(() => window.orbfallFirstFrameMs));
const probe = (page, r) => page.evaluate((q) => OrbfallPage.probe(q), r);

const cold = [], warm = [], cpu = [], own = [];
for (let run = 0; run < runs; ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-bench-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  cold.push(await firstFrame(page));
  await page.evaluate(() => {
    localStorage.setItem("orbfall.prefs", JSON.stringify({ version: 1, values: { orbfall_stut: { i: 1 } } }));
  });
  await page.reload();
  warm.push(await firstFrame(page));

  // Orbfall: a new game, then a drop every 0.4 s (falls, pops, chains, rising rows).
  const tap = async (name) => {
    const at = await probe(page, `locate ${name}`);
    if (at.x !== undefined) await page.touchscreen.tap(at.x, at.y), await page.waitForTimeout(250);
  };
  for (let i = 0; i < 30 && (await probe(page, "locate ConsentAccept")).x === undefined; ++i)
    await page.waitForTimeout(100);
  await tap("ConsentAccept");  // asked once, over the menu
  await tap("OrbfallButton");
  await page.waitForTimeout(500);
  await tap("Settings_NewGameButton");
  await tap("ChooseDifficultyButton_1");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const metrics = async () =>
    Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const frames = () => page.evaluate(() => window.orbfallFrames ?? 0);
  const frameMs = () => page.evaluate(() => window.orbfallFrameMs ?? 0);
  const before = await metrics(), f0 = await frames(), ms0 = await frameMs();
  for (let i = 0; i < 20; ++i) {
    await tap("ConsentAccept");
    const at = await probe(page, `world ${[-2.1, 2.1, -1.4, 1.4, -0.7, 0.7, 0][i % 7]} 0`);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(400);
  }
  const after = await metrics(), built = (await frames()) - f0;
  cpu.push(((after.TaskDuration - before.TaskDuration) * 1000) / built);
  own.push(((await frameMs()) - ms0) / built);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
server.close();
const fmt = (v) => v.map((x) => x.toFixed(0)).join(" ");
console.log(`first menu frame, new browser: median ${median(cold).toFixed(0)} ms (${fmt(cold)})`);
console.log(`first menu frame, reload:      median ${median(warm).toFixed(0)} ms (${fmt(warm)})`);
const fmt2 = (v) => v.map((x) => x.toFixed(2)).join(" ");
console.log(`main-thread busy time per frame, Orbfall playing: median ${median(cpu).toFixed(2)} ms ` +
            `(${fmt2(cpu)})`);
console.log(`  of which the app's frame (engine and canvas calls): median ${median(own).toFixed(2)} ms ` +
            `(${fmt2(own)})`);
