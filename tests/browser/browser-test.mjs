// The web build in the system's headless Chromium at a phone's size, served by
// scripts/serve-site.py: the loading screen shows first, the menu comes up, the browser finds the
// app installable, a tap opens Orbfall, a dragged ball drops, the game continues from its save
// after a reload, after the tab was closed and after the browser was closed; with the server gone
// and the network cut a reload still plays from the offline copy and keeps its save; a new
// version of the site served while the tab is open reaches the update prompt ("later" keeps
// playing, "reload" switches to it and the save stays); every game of the catalogue starts a game
// and takes a touch, Block Stack plays (by touch and by a key), a screen reader hears the moves
// and the panels through the live region and finds the page's buttons by name, the browser's
// reduced-motion preference is taken, a shared replay link plays the desktop's game of the same
// record, a damaged stored value does not stop the app, and Share offers the browser's share
// sheet where there is one and copies the text where there is none.
// Any console error or page error fails the run. Screenshots and figures go to the out folder.
//
//   node tests/browser/browser-test.mjs SITE_DIR OUT_DIR
import { chromium } from "playwright-core";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const site = path.resolve(process.argv[2] ?? "build/web/site");
const out = path.resolve(process.argv[3] ?? "build/web/browser-test");
const browserPath = process.env.ORBFALL_CHROMIUM ?? findChromium();
fs.mkdirSync(out, { recursive: true });

function findChromium() {
  for (const p of ["/usr/lib/chromium/chromium", "/usr/bin/chromium"])
    if (fs.existsSync(p)) return p;
  throw new Error("no Chromium found (apt-get install chromium)");
}

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The site's own server on a link to the site folder (pointed at a new version for the update),
// on a free port or on the one given (the same origin again after the server was stopped).
async function serve(root, port = 0) {
  const portFile = path.join(os.tmpdir(), `orbfall-port-${process.pid}-${Date.now()}`);
  const child = spawn("/usr/bin/python3", [path.join(repo, "scripts/serve-site.py"), root,
                                           String(port), "--port-file", portFile],
                      { stdio: ["ignore", "ignore", "inherit"] });
  const until = Date.now() + 10000;
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, "utf8") === "") {
    if (child.exitCode !== null || Date.now() > until) fail("the site's server did not start");
    await new Promise((r) => setTimeout(r, 50));
  }
  const taken = Number(fs.readFileSync(portFile, "utf8"));
  fs.rmSync(portFile);
  return {
    port: taken,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once("exit", resolve);
      child.kill("SIGTERM");
    }),
  };
}

const problems = [];
let current = null;  // the page a failure is shown from
// While the network is cut, the requests that fail and what the browser says of them are expected.
let offline = false;
const offlineNoise = /Failed to load resource|ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_REFUSED|Failed to update a ServiceWorker|fetching the script/;
const figures = {};
function fail(message) { throw new Error(message); }
function check(condition, message) { if (!condition) fail(message); }

function watch(page) {
  page.on("console", (msg) => {
    if (process.env.ORBFALL_BROWSER_VERBOSE) console.log(`  [page ${msg.type()}] ${msg.text()}`);
    if (msg.type() === "error" && !(offline && offlineNoise.test(msg.text())))
      problems.push(`console error: ${msg.text()}`);
  });
  page.on("pageerror", (err) => problems.push(`page error: ${err.message}`));
  page.on("requestfailed", (r) => { if (!offline) problems.push(`request failed: ${r.url()}`); });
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

// A new version of the site: the same files under another version (the worker and the page say
// it), compressed again beside them.
function newVersion(from, to) {
  fs.cpSync(from, to, { recursive: true });
  const old = fs.readFileSync(path.join(from, "sw.js"), "utf8").match(/const VERSION = "([^"]+)"/)[1];
  const next = `${old}-next`;
  for (const name of ["sw.js", "index.html"]) {
    const file = path.join(to, name);
    const text = fs.readFileSync(file, "utf8").replaceAll(old, next);
    fs.writeFileSync(file, text);
    fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(text));
    fs.writeFileSync(`${file}.gz`, zlib.gzipSync(text));
  }
  return { old, next };
}

// Back from a game to the menu, as the player does it.
async function backToMenu(page) {
  await page.keyboard.press("Escape");
  await pause(page, 300);
  await tapIfShown(page, "BackMenuButton");
  await waitFor(page, "the menu", async () => (await sceneOf(page)) === "Menu");
}

// The desktop's headless replay of a record: its final score, level and moves.
function desktopReplay(file) {
  const binary = process.env.ORBFALL_BINARY ?? path.join(repo, "build/release/orbfall");
  const run = spawnSync(binary, ["--headless", "--replay", file], { encoding: "utf8" });
  const m = /replay: \S+ score (\d+) level (\d+) moves (\d+)/.exec(run.stdout ?? "");
  if (!m) fail(`the desktop replay of ${file} said: ${run.stdout}${run.stderr}`);
  return { score: Number(m[1]), level: Number(m[2]), moves: Number(m[3]) };
}

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("orbfall.prefs") ?? "null"));

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-site-"));
  const link = path.join(work, "site");
  fs.symlinkSync(site, link);
  let server = await serve(link);
  const origin = `http://127.0.0.1:${server.port}/`;
  const url = `${origin}index.html`;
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
      route.request().url().startsWith(origin)
        ? route.continue()
        : route.fulfill({ status: 200, contentType: "text/plain", body: "elsewhere" }));
    return browser;
  };
  let context = await launch();
  try {
    let page = context.pages()[0] ?? (await context.newPage());
    watch(page);
    current = page;

    // --- the first visit: the loading screen from the first paint, then the menu ----------------
    // The wasm is held back a moment so that the loading screen can be looked at.
    let releaseWasm;
    const wasmHeld = new Promise((resolve) => (releaseWasm = resolve));
    await page.route("**/orbfall.wasm", async (route) => { await wasmHeld; await route.continue(); });
    await page.goto(url, { waitUntil: "commit" });
    await page.waitForFunction(() => document.fonts.check('bold 40px "DejaVu Sans"') &&
                               getComputedStyle(document.getElementById("loading")).display !== "none",
                               null, { timeout: 10000 });
    await pause(page, 300);
    await page.screenshot({ path: path.join(out, "loading.png") });
    figures.loadingFirstPaintMs = await page.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? -1);
    check(figures.loadingFirstPaintMs > 0, "the loading screen is painted before the app runs");
    check(await page.evaluate(() => window.orbfallFirstFrameMs === undefined),
          "the loading screen shows while the wasm loads");
    releaseWasm();
    await page.waitForFunction(() => window.orbfallFirstFrameMs !== undefined, null, { timeout: 20000 });
    await page.unroute("**/orbfall.wasm");
    figures.firstMenuFrameMs = await page.evaluate(() => window.orbfallFirstFrameMs);
    await waitFor(page, "the loading screen to go", () => page.evaluate(() =>
      getComputedStyle(document.getElementById("loading")).display === "none"), 3000);

    // --- installable: a manifest, icons and a service worker that keeps the site ---------------
    await waitFor(page, "the page under its service worker", () =>
      page.evaluate(() => !!navigator.serviceWorker.controller), 20000);
    const site0 = await context.newCDPSession(page);
    let installErrors = [];
    for (let i = 0; i < 40; ++i) {
      installErrors = (await site0.send("Page.getInstallabilityErrors")).installabilityErrors;
      if (installErrors.length === 0) break;
      await pause(page, 250);
    }
    check(installErrors.length === 0,
          `the browser finds the app installable (${JSON.stringify(installErrors)})`);
    const manifest = await site0.send("Page.getAppManifest");
    check(manifest.errors.length === 0, `the manifest has no errors (${JSON.stringify(manifest.errors)})`);
    await site0.detach();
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
    await tap(page, "OrbfallButtonPreview");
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
    let ballsAfter = (await probe(page, "count Ball")).count;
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
      await tap(p, "OrbfallButtonPreview");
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

    // --- the network cut: the offline copy starts, plays and keeps the save ------------------------
    check(await page.evaluate(() => !!navigator.serviceWorker.controller),
          "the page runs under its service worker");
    await server.close();
    offline = true;
    await context.setOffline(true);
    figures.offlineFirstMenuFrameMs = await open(page, url);
    check(await sceneOf(page) === "Menu", "offline, the page opens on the menu");
    await continueFromSave(page);
    const savedBefore = JSON.stringify((await stored(page)).values);
    for (const x of [-2.1, 2.1]) {
      await tapIfShown(page, "ConsentAccept");
      const at = await probe(page, `world ${x} 0`);
      await page.touchscreen.tap(at.x, at.y);
      await pause(page, 700);
    }
    await pause(page, 2500);
    await tapIfShown(page, "ConsentAccept");
    await pause(page, 500);
    check(JSON.stringify((await stored(page)).values) !== savedBefore, "offline, the drops are saved");
    ballsAfter = (await probe(page, "count Ball")).count;
    await open(page, url);
    await continueFromSave(page);
    await context.setOffline(false);
    server = await serve(link, server.port);
    offline = false;

    // --- a new version served while the tab is open reaches the update prompt -----------------------
    const versions = newVersion(site, path.join(work, "site-next"));
    fs.rmSync(link);
    fs.symlinkSync(path.join(work, "site-next"), link);
    const showsPrompt = async () => (await probe(page, "locate UpdateButton")).x !== undefined;
    await backToMenu(page);
    await waitFor(page, "the update prompt", showsPrompt, 30000);
    check((await probe(page, "text InAppUpdatesTitle")).text === "An update is ready",
          "the prompt says the update is ready");
    await pause(page, 400);
    await page.screenshot({ path: path.join(out, "update-prompt.png") });
    // "Later": the prompt goes, the game goes on in the version running.
    await tap(page, "CloseButton");
    check(!(await showsPrompt()), "later closes the prompt");
    check(await page.evaluate(() => OrbfallSite.version) === versions.old, "later keeps the version running");
    await continueFromSave(page);
    await backToMenu(page);
    await waitFor(page, "the update prompt at the next start of the menu", showsPrompt, 15000);
    // "Reload": the page comes back in the new version, with its saves.
    await tap(page, "UpdateButton");
    await waitFor(page, "the page in the new version", async () =>
      (await page.evaluate(() => window.orbfallFirstFrameMs !== undefined &&
                                  window.OrbfallSite?.version).catch(() => null)) === versions.next, 20000);
    const kept = await page.evaluate(() => caches.keys());
    check(kept.length === 1 && kept[0] === `orbfall-${versions.next}`,
          `the old version's copy is gone (${kept})`);
    check(!(await showsPrompt()), "the new version offers no update");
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
      await tap(page, game.button + "Preview");  // the card's middle is its daily and statistics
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
      await tapIfShown(page, "leaveGamePanel_LeaveButton");  // Block Stack asks before a tower goes
      await waitFor(page, `the menu after ${game.scene}`, async () => (await sceneOf(page)) === "Menu");
    }
    figures.gamesOpened = games.map((g) => g.name);

    // --- Block Stack ---------------------------------------------------------------------------
    await tap(page, "BlockStackButtonPreview");
    await waitFor(page, "the Block Stack scene", async () => (await sceneOf(page)) === "BlockStack");
    await pause(page, 600);
    await tapIfShown(page, "ConsentAccept");
    await tapIfShown(page, "Settings_NewGameButton");
    await pause(page, 1500);
    await page.touchscreen.tap(195, 500);
    await pause(page, 900);
    check(await retained(), "painting what changed gives the pixels of a full paint");
    await page.screenshot({ path: path.join(out, "blockstack.png") });

    // --- what a screen reader meets: the canvas's name, the live region, the buttons' names, and
    // a key that plays a move --------------------------------------------------------------------
    const reader = () => page.evaluate(() => ({
      lang: document.documentElement.lang,
      label: document.getElementById("app").getAttribute("aria-label"),
      said: [...document.querySelectorAll("#announcer p")].map((p) => p.textContent),
      buttons: [...document.querySelectorAll("#controls button")].map((b) => b.getAttribute("aria-label")),
    }));
    const scoreSaid = (said) => said.filter((s) => /(^|\. )Score \d/.test(s)).length;
    await waitFor(page, "the stacked row said", async () => scoreSaid((await reader()).said) > 0);
    let heard = await reader();
    check(heard.lang === "en", `the page says its language (${heard.lang})`);
    check(heard.label === "Block Stack, the game", `the canvas is named after its game (${heard.label})`);
    check(await page.getByRole("img", { name: "Block Stack, the game" }).count() === 1,
          "the canvas is an image named for the screen reader");
    // Space, a game key, stops the next row: the move is said once, with its score.
    const scoresBefore = scoreSaid(heard.said);
    await page.keyboard.press(" ");
    await waitFor(page, "the row stopped by Space said", async () =>
      scoreSaid((await reader()).said) === scoresBefore + 1);
    await pause(page, 1500);
    heard = await reader();
    check(scoreSaid(heard.said) === scoresBefore + 1, `one line for one move (${heard.said.join(" | ")})`);
    // A press of a page button from the keyboard, as a screen reader makes it.
    const pressByName = async (name) => {
      await page.getByRole("button", { name, exact: true }).first().focus();
      await page.keyboard.press("Enter");
    };
    // Escape asks before a tower goes: the panel's title is said and its buttons are the page's.
    await page.keyboard.press("Escape");
    await waitFor(page, "the leave prompt said", async () =>
      (await reader()).said.at(-1) === "Leave this game?");
    await waitFor(page, "the prompt's buttons in the page", async () =>
      (await reader()).buttons.includes("Stay"));
    await pressByName("Stay");
    await waitFor(page, "the prompt closed by its page button", async () =>
      !(await reader()).buttons.includes("Stay"));
    // The menu button of the top band opens the settings: said, and its buttons named.
    await pressByName("Menu");
    await waitFor(page, "the settings panel said", async () =>
      ["Block Stack", "Settings"].includes((await reader()).said.at(-1)));
    await waitFor(page, "the panel's buttons in the page", async () =>
      (await reader()).buttons.includes("New Game"));
    heard = await reader();
    for (const name of ["New Game", "Close", "Back", "Sound", "Vibration", "Theme", "Reduce motion", "Menu"])
      check(heard.buttons.includes(name), `the page has a button named "${name}" (${heard.buttons.join(", ")})`);
    check(await page.getByRole("button", { name: "Reduce motion" }).count() === 1,
          "the page's buttons carry their names for the screen reader");
    figures.buttonsOfTheSettingsPanel = heard.buttons;
    figures.saidInBlockStack = heard.said;
    await pressByName("Close");
    await waitFor(page, "the panel closed by its page button", async () =>
      !(await reader()).buttons.includes("New Game"));
    await page.evaluate(() => document.activeElement.blur());

    // --- CPU per frame in a busy Orbfall state (a chain of pops after a few drops) -------------
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await open(page, url);
    await tap(page, "OrbfallButtonPreview");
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

    // An idle page builds no frames but for the app's timers (once the last drop's chain is
    // over): no input, no poll.
    await pause(page, 2500);
    const idleFrom = await frames();
    await pause(page, 1500);
    figures.idleFramesIn1500ms = (await frames()) - idleFrom;

    // --- the browser's reduced-motion preference is the setting's value until the player chooses
    check((await probe(page, "pref rmot")).pref === undefined, "no motion choice is stored yet");
    await page.emulateMedia({ reducedMotion: "reduce" });
    await open(page, url);
    check((await probe(page, "pref rmot")).pref === 1, "a browser that asks for less motion gets it");
    await page.emulateMedia({ reducedMotion: null });

    // --- a shared replay link: the record in the fragment plays in the page ---------------------
    // The same game as the desktop's headless replay of the same record: final score and level.
    const recordFile = path.join(repo, "tests/records/orbfall-21525-level36.orbrec");
    const linkText = fs.readFileSync(recordFile).toString("base64url");
    const desktop = desktopReplay(recordFile);
    const savedAtReplay = JSON.stringify(await stored(page));
    await page.goto("about:blank");
    await open(page, `${url}#replay=${linkText}`);
    let shared = {};
    await waitFor(page, "the shared replay", async () => (shared = await probe(page, "replay")).shown, 20000);
    check(shared.ok && shared.score === desktop.score && shared.level === desktop.level &&
          shared.moves === desktop.moves,
          `the shared link plays the desktop's game (${JSON.stringify(shared)}, desktop ${JSON.stringify(desktop)})`);
    await waitFor(page, "the loading screen to go", () => page.evaluate(() =>
      getComputedStyle(document.getElementById("loading")).display === "none"), 5000);
    await page.screenshot({ path: path.join(out, "replay-link.png") });
    await page.keyboard.press("Escape");
    await waitFor(page, "the replay to be left", async () => !(await probe(page, "replay")).shown);
    check(!(await page.evaluate(() => location.hash)), "a left replay leaves the address as the app's");
    check(JSON.stringify(await stored(page)) === savedAtReplay, "a replay leaves the saves as they were");
    // A damaged link: said, and the app opens as usual.
    await page.goto("about:blank");
    await open(page, `${url}#replay=not*a*record`);
    await waitFor(page, "the damaged link's answer", async () => (await probe(page, "replay")).error !== "");
    check(!(await probe(page, "replay")).shown && (await sceneOf(page)) === "Menu",
          "a damaged link is refused and the menu opens");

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

    // --- Share: the browser's share sheet where there is one, else the clipboard ---------------
    // (This Chromium has no share sheet of its own: both are stand-ins that note what they got.)
    await page.evaluate(() => {
      window.orbfallShared = [];
      window.orbfallCopied = [];
      Object.defineProperty(navigator, "share", { value: undefined, configurable: true });
      Object.defineProperty(navigator, "clipboard", { configurable: true, value: {
        writeText: (text) => { window.orbfallCopied.push(text); return Promise.resolve(); } } });
    });
    await tapIfShown(page, "ConsentAccept");
    const sharing = async () => page.evaluate(() => ({
      shared: window.orbfallShared.map((d) => d.text), copied: window.orbfallCopied }));
    await tap(page, "ShareButton");
    let shares = await sharing();
    check(shares.copied.length === 1 && shares.copied[0].includes("http") && !shares.shared.length,
          `without a share sheet the text is copied (${JSON.stringify(shares)})`);
    await page.evaluate(() => Object.defineProperty(navigator, "share", { configurable: true,
      value: (data) => { window.orbfallShared.push(data); return Promise.resolve(); } }));
    await tap(page, "ShareButton");
    shares = await sharing();
    check(shares.shared.length === 1 && shares.shared[0] === shares.copied[0] &&
          shares.copied.length === 1, `the share sheet gets the text (${JSON.stringify(shares)})`);
    await page.evaluate(() => Object.defineProperty(navigator, "share", { configurable: true,
      value: () => Promise.reject(new DOMException("not now", "NotAllowedError")) }));
    await tap(page, "ShareButton");
    await waitFor(page, "the clipboard after a failed share sheet",
                  async () => (await sharing()).copied.length === 2);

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
    await tap(page, "OrbfallButtonPreview");
    await waitFor(page, "Orbfall after the turn", async () => (await sceneOf(page)) === "OrbfallGame");
  } catch (err) {
    if (current) await current.screenshot({ path: path.join(out, "failure.png") }).catch(() => {});
    throw err;
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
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
