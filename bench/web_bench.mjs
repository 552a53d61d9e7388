// Figures of the web build in the system's headless Chromium at 390 x 844, ratio 3: the size of
// the .wasm and .js (and gzipped), time from navigation to the first menu frame (in a new browser
// each run, and after a reload), and the CPU of the page's main thread per frame in the busiest
// Orbfall state: a high-level saved game of the headless bot (as the desktop figure uses),
// continued in the page with a drop tapped every 0.3 s, so balls fall, pop, chain and rise.
//
//   node bench/web_bench.mjs [--runs N] [--bin ORBFALL] [SITE_DIR]
//
// SITE_DIR defaults to build/web/site (scripts/web.sh --build-only). ORBFALL, a desktop binary
// (default build/release/orbfall), plays the save: `--headless --bot orbfall --moves 150 --seed 1`;
// without one the page plays a new game from level 1 instead (said in the output).
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../tests/browser/package.json"));
const { chromium } = require("playwright-core");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const runs = Number(option("--runs", 5));
const bin = path.resolve(option("--bin", path.join(here, "../build/release/orbfall")));
const site = path.resolve(args[0] ?? path.join(here, "../build/web/site"));
if (!fs.existsSync(path.join(site, "orbfall.wasm"))) {
  console.error(`web_bench: no build in ${site} (scripts/web.sh --build-only)`);
  process.exit(2);
}

// --- sizes ------------------------------------------------------------------------------------
const sizeOf = (name) => {
  const bytes = fs.readFileSync(path.join(site, name));
  return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
};
const wasm = sizeOf("orbfall.wasm"), js = sizeOf("orbfall.js");
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log(`size: orbfall.wasm ${mb(wasm.raw)} (gzip ${mb(wasm.gzip)}), orbfall.js ${mb(js.raw)} ` +
            `(gzip ${mb(js.gzip)}); together ${mb(wasm.raw + js.raw)} (gzip ${mb(wasm.gzip + js.gzip)})`);

// --- the busy save: the desktop bot's game, as the page stores it -----------------------------
function botSave() {
  if (!fs.existsSync(bin)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-bench-save-"));
  const env = { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" };
  try {
    execFileSync(bin, ["--headless", "--bot", "orbfall", "--games", "1000000", "--moves", "150",
                       "--seed", "1", "--data-dir", dir], { env, stdio: "ignore" });
    const dump = path.join(dir, "dump.json");
    execFileSync(bin, ["--headless", "--data-dir", dir, "--scene", "Menu", "--frames", "1",
                       "--dump", dump], { env, stdio: "ignore" });
    const values = {};
    const tags = { int: "i", float: "f", string: "s" };
    for (const [key, v] of Object.entries(JSON.parse(fs.readFileSync(dump, "utf8")).prefs))
      values[key] = { [tags[v.type]]: v.value };
    return JSON.stringify({ version: 1, values });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
const save = botSave();

// --- the page ---------------------------------------------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".woff2": "font/woff2", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };
const server = http.createServer((req, res) => {
  let file = path.join(site, new URL(req.url, "http://x").pathname);
  // The site's root is its page (the service worker keeps "./" in its copy).
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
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

const cold = [], warm = [], cpu = [], own = [], levels = [];
for (let run = 0; run < runs; ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-bench-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  cold.push(await firstFrame(page));
  const tap = async (name) => {
    const at = await probe(page, `locate ${name}`);
    if (at.x === undefined) return false;
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(250);
    return true;
  };
  // The consent form, asked once over the menu; then the save (or a player past the tutorial).
  for (let i = 0; i < 30 && !(await tap("ConsentAccept")); ++i) await page.waitForTimeout(100);
  await page.evaluate((text) => {
    const services = localStorage.getItem("orbfall.services");
    localStorage.clear();
    if (services) localStorage.setItem("orbfall.services", services);
    localStorage.setItem("orbfall.prefs", text);
  }, save ?? JSON.stringify({ version: 1, values: { orbfall_stut: { i: 1 } } }));
  await page.reload();
  warm.push(await firstFrame(page));

  await tap("OrbfallButton");
  await page.waitForTimeout(500);
  if (!(await tap("continueGameButton"))) {
    await tap("Settings_NewGameButton");
    await tap("ChooseDifficultyButton_1");
  }
  await page.waitForTimeout(800);
  levels.push((await probe(page, "text levelText")).text ?? "?");
  // Where each column takes a ball, asked once (no probe while measuring).
  const columns = [];
  for (const x of [-2.1, 2.1, -1.4, 1.4, -0.7, 0.7, 0]) columns.push(await probe(page, `world ${x} 0`));

  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const metrics = async () =>
    Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const frames = () => page.evaluate(() => window.orbfallFrames ?? 0);
  const frameMs = () => page.evaluate(() => window.orbfallFrameMs ?? 0);
  const before = await metrics(), f0 = await frames(), ms0 = await frameMs();
  for (let i = 0; i < 30; ++i) {
    const at = columns[i % columns.length];
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(300);
  }
  const after = await metrics(), built = (await frames()) - f0;
  cpu.push(((after.TaskDuration - before.TaskDuration) * 1000) / built);
  own.push(((await frameMs()) - ms0) / built);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
server.close();
const fmt = (v) => v.map((x) => x.toFixed(0)).join(" ");
const fmt2 = (v) => v.map((x) => x.toFixed(2)).join(" ");
console.log(`first menu frame, new browser: median ${median(cold).toFixed(0)} ms (${fmt(cold)})`);
console.log(`first menu frame, reload:      median ${median(warm).toFixed(0)} ms (${fmt(warm)})`);
console.log(`Orbfall game: ${save ? "the bot's saved game (150 moves, seed 1)" : "a new game (no desktop binary)"}` +
            `, level text at start: ${levels.join(" ")}`);
console.log(`main-thread busy time per frame, Orbfall playing: median ${median(cpu).toFixed(2)} ms ` +
            `(${fmt2(cpu)})`);
console.log(`  of which the app's frame (engine and canvas calls): median ${median(own).toFixed(2)} ms ` +
            `(${fmt2(own)})`);
