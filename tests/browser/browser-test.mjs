// The web build in the system's headless Chromium at a phone's size: the menu comes up, a tap
// opens Orbfall, a dragged ball drops, the game continues from its save after a reload, after the
// tab was closed and after the browser was closed, every game of the catalogue starts a game and
// takes a touch, Block Stack plays, and a damaged stored value does not stop the app.
// Any console error or page error fails the run. Screenshots and figures go to the out folder.
//
//   node tests/browser/browser-test.mjs SITE_DIR OUT_DIR
import { chromium } from "playwright-core";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const site = path.resolve(process.argv[2] ?? "build/web/site");
const out = path.resolve(process.argv[3] ?? "build/web/browser-test");
const browserPath = process.env.ORBFALL_CHROMIUM ?? findChromium();
fs.mkdirSync(out, { recursive: true });

function findChromium() {
  for (const p of ["/usr/lib/chromium/chromium", "/usr/bin/chromium"])
    if (fs.existsSync(p)) return p;
  throw new Error("no Chromium found (apt-get install chromium)");
}

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".ttf": "font/ttf",
};

function serve(root) {
  const server = http.createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, "http://x").pathname));
    const target = file.endsWith("/") ? path.join(file, "index.html") : file;
    if (!target.startsWith(root) || !fs.existsSync(target) || fs.statSync(target).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(target)] ?? "application/octet-stream",
                         "Cache-Control": "no-store" });
    fs.createReadStream(target).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const problems = [];
let current = null;  // the page a failure is shown from
const figures = {};
function fail(message) { throw new Error(message); }
function check(condition, message) { if (!condition) fail(message); }

function watch(page) {
  page.on("console", (msg) => {
    if (process.env.ORBFALL_BROWSER_VERBOSE) console.log(`  [page ${msg.type()}] ${msg.text()}`);
    if (msg.type() === "error") problems.push(`console error: ${msg.text()}`);
  });
  page.on("pageerror", (err) => problems.push(`page error: ${err.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.orbfallFirstFrameMs !== undefined, null,
                             { timeout: 20000 });
  return page.evaluate(() => window.orbfallFirstFrameMs);
}

const probe = (page, request) => page.evaluate((r) => OrbfallPage.probe(r), request);
const sceneOf = async (page) => (await probe(page, "scene")).scene;
const pause = (page, ms) => page.waitForTimeout(ms);

async function waitFor(page, what, test, ms = 8000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) return;
    await pause(page, 50);
  }
  fail(`timed out waiting for ${what}`);
}

// A touch on the named button (or collider), as a finger does it.
async function tap(page, name) {
  let at = {};
  await waitFor(page, `button ${name}`, async () => (at = await probe(page, `locate ${name}`)).x !== undefined);
  await page.touchscreen.tap(at.x, at.y);
  await pause(page, 250);
}

async function tapIfShown(page, name) {
  const at = await probe(page, `locate ${name}`);
  if (at.x === undefined) return false;
  await page.touchscreen.tap(at.x, at.y);
  await pause(page, 250);
  return true;
}

// The simulated ads ask for consent once, on the first start, over the menu.
async function acceptConsent(page) {
  const until = Date.now() + 3000;
  while (Date.now() < until) {
    if (await tapIfShown(page, "ConsentAccept")) return true;
    await pause(page, 100);
  }
  return false;
}

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("orbfall.prefs") ?? "null"));

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-chromium-"));
  // The browser on one profile folder, which keeps the page's storage when the browser closes.
  const launch = async () => {
    const browser = await chromium.launchPersistentContext(profile, {
      executablePath: browserPath,
      headless: true,
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      hasTouch: true,
      isMobile: true,
      // A container's small /dev/shm would crash the tab: shared memory goes to /tmp.
      args: ["--disable-gpu", "--disable-dev-shm-usage", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    // Nothing leaves the machine: other addresses (the links the app opens) get a plain answer.
    await browser.route("**/*", (route) =>
      route.request().url().startsWith(`http://127.0.0.1:${server.address().port}/`)
        ? route.continue()
        : route.fulfill({ status: 200, contentType: "text/plain", body: "elsewhere" }));
    return browser;
  };
  let context = await launch();
  try {
    let page = context.pages()[0] ?? (await context.newPage());
    watch(page);
    current = page;

    // --- the menu -------------------------------------------------------------------------
    figures.firstMenuFrameMs = await open(page, url);
    check(await sceneOf(page) === "Menu", "the page opens on the menu");
    check((await probe(page, "locate ExitGameButton")).x === undefined, "a page has no exit button");
    check(await page.evaluate(() => OrbfallPage.audio.state()) === "none",
          "no sound is started before the first touch");
    check(await acceptConsent(page), "the consent form comes up over the menu");
    check(await page.evaluate(() => OrbfallPage.audio.state()) === "running",
          "the first touch starts the sound");
    await pause(page, 400);
    await page.screenshot({ path: path.join(out, "menu.png") });
    check((await probe(page, "text LanguageButtonLabel")).text === "EN",
          "the language comes from the browser's list (en-US)");

    // A link opens in a new tab (answered here: the test never leaves the machine).
    const popup = context.waitForEvent("page");
    await tap(page, "RateGameButton");
    const tab = await popup;
    check(tab.url().startsWith("https://"), `the store's web link opens (${tab.url()})`);
    await tab.close();

    // A player who went through the tutorial: its flag, as the game saves it.
    await page.evaluate(() => {
      const prefs = JSON.parse(localStorage.getItem("orbfall.prefs") ?? '{"version":1,"values":{}}');
      prefs.values.orbfall_stut = { i: 1 };
      localStorage.setItem("orbfall.prefs", JSON.stringify(prefs));
    });
    await open(page, url);

    // --- Orbfall: a new game, one ball dragged over the field and dropped ------------------
    await tap(page, "OrbfallButton");
    await waitFor(page, "the Orbfall scene", async () => (await sceneOf(page)) === "OrbfallGame");
    await tapIfShown(page, "ConsentAccept");
    await tap(page, "Settings_NewGameButton");
    await tap(page, "ChooseDifficultyButton_1");
    await tapIfShown(page, "ConsentAccept");
    await pause(page, 1200);
    const from = await probe(page, "world -2.1 0"), to = await probe(page, "world 1.4 0");
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i) {
      await page.mouse.move(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
      await pause(page, 16);
    }
    await page.mouse.up();
    await pause(page, 1500);
    check((await stored(page))?.values?.orbfall_slvl, "the running game is saved in the browser's storage");
    // A few more drops, and on until the game is saved as one that can be continued.
    const columns = [-2.1, 2.1, -1.4, 1.4, -0.7, 0.7, 0];
    for (let i = 0; i < 60 && (i < 8 || (await stored(page)).values.orbfall_igcnt?.i !== 1); ++i) {
      await tapIfShown(page, "ConsentAccept");  // the simulated ads ask once, a moment in
      const at = await probe(page, `world ${columns[i % columns.length]} 0`);
      await page.touchscreen.tap(at.x, at.y);
      await pause(page, 600);
    }
    check((await stored(page)).values.orbfall_igcnt?.i === 1, "the game is saved as one to continue");
    await pause(page, 2500);
    await tapIfShown(page, "ConsentAccept");
    await pause(page, 500);
    const ballsAfter = (await probe(page, "count Ball")).count;
    check(ballsAfter > 0, "balls are on the field");
    // Painting what changed gives the pixels of a full paint, but for edges that a painted
    // box's border cuts (anti-aliased a little differently, tens of bytes); one stale ball
    // would differ in tens of thousands.
    const retained = async () => {
      const d = await page.evaluate(() => OrbfallPage.painter.checkRetained());
      figures.retainedDifferBytes = Math.max(figures.retainedDifferBytes ?? 0, d);
      return d >= 0 && d < 2000;
    };
    check(await retained(), "painting what changed gives the pixels of a full paint");
    await page.screenshot({ path: path.join(out, "orbfall.png") });

    // --- a reload, then a closed tab: the game continues from its save -------------------------
    const continueFromSave = async (p) => {
      await tap(p, "OrbfallButton");
      await waitFor(p, "the Orbfall scene", async () => (await sceneOf(p)) === "OrbfallGame");
      await tap(p, "continueGameButton");
      await pause(p, 800);
      const balls = (await probe(p, "count Ball")).count;
      check(balls === ballsAfter, `the saved game comes back (${balls} balls, ${ballsAfter} saved)`);
    };
    await open(page, url);
    await continueFromSave(page);
    await page.close();
    page = await context.newPage();
    watch(page);
    current = page;
    await open(page, url);
    await continueFromSave(page);
    // The browser closed and started again.
    await context.close();
    context = await launch();
    page = context.pages()[0] ?? (await context.newPage());
    watch(page);
    current = page;
    await open(page, url);
    await continueFromSave(page);

    // --- the back gesture leaves the game for the menu ----------------------------------------
    await page.goBack();
    await pause(page, 300);
    await tapIfShown(page, "BackMenuButton");
    await waitFor(page, "the menu after back", async () => (await sceneOf(page)) === "Menu");

    // --- every game of the catalogue opens, starts (or continues) a game, takes a touch on its
    // board, paints as a full paint would, and goes back ------------------------------------------
    const { games } = await probe(page, "games");
    check(games.length >= 2, "the catalogue's games are in the page");
    for (const game of games) {
      await tap(page, game.button);
      await waitFor(page, `the ${game.scene} scene`, async () => (await sceneOf(page)) === game.scene);
      await pause(page, 500);
      await tapIfShown(page, "ConsentAccept");
      // The panel the game opens on: a saved game is continued, else a new one started.
      if (!(await tapIfShown(page, "continueGameButton"))) {
        await tapIfShown(page, "Settings_NewGameButton");
        await tapIfShown(page, "ChooseDifficultyButton_1");
      }
      await waitFor(page, `the ${game.scene} board without its panel`, async () =>
        (await probe(page, "locate Settings_NewGameButton")).x === undefined);
      const board = await probe(page, "world 0 0");
      await page.touchscreen.tap(board.x, board.y);
      await pause(page, 600);
      check(await sceneOf(page) === game.scene, `a touch on the board stays in ${game.scene}`);
      check(await retained(), `${game.scene} paints what changed as a full paint would`);
      await page.screenshot({ path: path.join(out, `game-${game.name}.png`) });
      await page.keyboard.press("Escape");
      await pause(page, 300);
      await tapIfShown(page, "BackMenuButton");
      await waitFor(page, `the menu after ${game.scene}`, async () => (await sceneOf(page)) === "Menu");
    }
    figures.gamesOpened = games.map((g) => g.name);

    // --- Block Stack ---------------------------------------------------------------------------
    await tap(page, "BlockStackButton");
    await waitFor(page, "the Block Stack scene", async () => (await sceneOf(page)) === "BlockStack");
    await pause(page, 600);
    await tapIfShown(page, "ConsentAccept");
    await tapIfShown(page, "Settings_NewGameButton");
    await pause(page, 1500);
    await page.touchscreen.tap(195, 500);
    await pause(page, 900);
    check(await retained(), "painting what changed gives the pixels of a full paint");
    await page.screenshot({ path: path.join(out, "blockstack.png") });

    // --- CPU per frame in a busy Orbfall state (a chain of pops after a few drops) -------------
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await open(page, url);
    await tap(page, "OrbfallButton");
    await waitFor(page, "the Orbfall scene", async () => (await sceneOf(page)) === "OrbfallGame");
    await tap(page, "continueGameButton");
    const metric = async () => {
      const m = (await cdp.send("Performance.getMetrics")).metrics;
      return Object.fromEntries(m.map((x) => [x.name, x.value]));
    };
    const frames = () => page.evaluate(() => window.orbfallFrames ?? 0);
    const frameMs = () => page.evaluate(() => window.orbfallFrameMs ?? 0);
    const paintedPx = () => page.evaluate(() => window.orbfallPaintedPixels ?? 0);
    const before = await metric(), framesBefore = await frames(), msBefore = await frameMs();
    const paintedBefore = await paintedPx();
    for (const x of [-2.1, -1.4, -0.7, 0, 0.7, 1.4, 2.1, -2.1, 0]) {
      const at = await probe(page, `world ${x} 0`);
      await page.touchscreen.tap(at.x, at.y);
      await pause(page, 450);
    }
    const after = await metric(), framesAfter = await frames();
    const built = framesAfter - framesBefore;
    figures.busyFrames = built;
    figures.appMsPerFrame = built > 0 ? ((await frameMs()) - msBefore) / built : 0;
    const viewPx = await page.evaluate(() => { const v = document.getElementById("app");
      return Math.min(v.width, v.height * 9 / 16) * Math.min(v.height, v.width * 16 / 9); });
    figures.paintedShareOfView = built > 0 ? ((await paintedPx()) - paintedBefore) / (built * viewPx) : 1;
    check(figures.paintedShareOfView < 0.75, "a frame paints again only what changed");
    check(await retained(), "painting what changed gives the pixels of a full paint");
    figures.scriptMsPerFrame = built > 0 ? ((after.ScriptDuration - before.ScriptDuration) * 1000) / built : 0;
    figures.taskMsPerFrame = built > 0 ? ((after.TaskDuration - before.TaskDuration) * 1000) / built : 0;

    // An idle page builds no frames but the engine's timers and one every 0.5 s (once the last
    // drop's chain is over).
    await pause(page, 2500);
    const idleFrom = await frames();
    await pause(page, 1500);
    figures.idleFramesIn1500ms = (await frames()) - idleFrom;

    // --- damaged storage: a broken value and a broken entry ------------------------------------
    await page.evaluate(() => localStorage.setItem("orbfall.prefs", "{ this is not json"));
    await open(page, url);
    check(await sceneOf(page) === "Menu", "a damaged save still opens the menu");
    const keys = await page.evaluate(() => Object.keys(localStorage));
    check(keys.some((k) => k.startsWith("orbfall.prefs.damaged-")), "the damaged text is set aside");
    await page.evaluate(() => localStorage.setItem("orbfall.prefs",
      JSON.stringify({ version: 1, values: { orbfall_stut: { i: "one" }, MenuLastLanguage: { x: 1 } } })));
    await open(page, url);
    check(await sceneOf(page) === "Menu", "a damaged entry still opens the menu");

    // A first start in a browser whose list puts Swedish first, then French: French.
    await page.evaluate(() => localStorage.clear());
    await page.close();
    page = await context.newPage();
    watch(page);
    current = page;
    await page.addInitScript(() =>
      Object.defineProperty(navigator, "languages", { get: () => ["sv-SE", "fr-FR", "en"] }));
    await open(page, url);
    await pause(page, 300);
    check((await probe(page, "text LanguageButtonLabel")).text === "FR",
          "the first language of the browser's list that the app speaks");

    // The phone turned: the portrait view sits between bars, and a touch still finds its button.
    await tapIfShown(page, "ConsentAccept");
    await page.setViewportSize({ width: 844, height: 390 });
    await pause(page, 400);
    const card = await probe(page, "locate OrbfallButton");
    check(card.x > 844 / 2 - 390 * 9 / 32 && card.x < 844 / 2 + 390 * 9 / 32,
          `the view is centred between bars (the Orbfall card at x ${card.x})`);
    await page.screenshot({ path: path.join(out, "menu-landscape.png") });
    await tap(page, "OrbfallButton");
    await waitFor(page, "Orbfall after the turn", async () => (await sceneOf(page)) === "OrbfallGame");
  } catch (err) {
    if (current) await current.screenshot({ path: path.join(out, "failure.png") }).catch(() => {});
    throw err;
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("browser-test: " + JSON.stringify(figures));
  if (problems.length) fail(problems.join("\n"));
}

main().then(() => console.log("browser-test: passed"), (err) => {
  console.error("browser-test: FAILED: " + err.message);
  for (const p of problems) console.error("  " + p);
  process.exit(1);
});
