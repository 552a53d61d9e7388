// A desktop client and a browser client on one local score server, each seeing the other's
// score: orbfall-server starts on a free port; the desktop app (headless, its own data folder)
// plays a game of Block Stack on a server seed; the web build in headless Chromium, opened with
// ?server=...&name=..., plays one too; both games are ranked, and each client's leaderboard
// screen then lists the other player. Screenshots go to the out folder.
//
//   node tests/browser/server-clients.mjs SITE_DIR ORBFALL ORBFALL-SERVER OUT_DIR
import { chromium } from "playwright-core";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [site, orbfall, serverBinary, out] = process.argv.slice(2).map((p) => path.resolve(p));
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
fs.mkdirSync(out, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-clients-"));
const children = [];
const fail = (why) => { console.error(`server-clients: FAILED: ${why}`); for (const c of children) c.kill("SIGKILL"); process.exit(1); };

// Starts a child and waits for a line of its output that matches; the match.
function start(command, args, pattern) {
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "inherit"] });
  children.push(child);
  return new Promise((resolve) => {
    let text = "";
    const timer = setTimeout(() => fail(`${command} did not start`), 10000);
    child.stdout.on("data", (d) => {
      text += d;
      const m = text.match(pattern);
      if (m) clearTimeout(timer), resolve(m);
    });
    child.on("exit", () => fail(`${command} ended early`));
  });
}

const board = async (api) => (await (await fetch(`${api}/v1/leaderboards/blockstack`)).json()).top.map((e) => e.name);

// The desktop game: a Block Stack game played by a script, then its leaderboard screen.
const desktopScript = (withGame) => {
  const lines = ["scene Menu", "frames 300", "scene BlockStack", "frames 300"];
  if (withGame) {
    lines.push("press Settings_NewGameButton", "frames 120");
    for (const f of [190, 183, 182, 175, 167, 166, 159, 158, 151, 71, 16]) lines.push("press TouchButton", `frames ${f}`);
    lines.push("tick 3", "frames 900", "scene BlockStack", "frames 40");
  }
  lines.push("press Settings_RankButton", "frames 600");
  const file = path.join(work, `desktop-${withGame}.scenario`);
  fs.writeFileSync(file, lines.join("\n") + "\n");
  return file;
};
const desktop = (api, withGame, shot) => execFileSync(orbfall, ["--headless", "--ads", "instant", "--seed", "5",
  "--data-dir", path.join(work, "desktop"), "--server", api, "--name", "Dana Desktop",
  "--script", desktopScript(withGame), "--screenshot", shot], { stdio: "inherit", timeout: 120000 });

async function main() {
  const m = await start(serverBinary, ["--data", path.join(work, "server"), "--port", "0", "--quiet"], /listening on (http:\/\/[^ ]+)\//);
  const api = m[1];
  fs.mkdirSync(path.join(work, "desktop"));
  desktop(api, true, path.join(out, "desktop-after-own-game.png"));
  const portFile = path.join(work, "site-port");
  const siteServer = spawn("/usr/bin/python3", [path.join(repo, "scripts/serve-site.py"), site, "0", "--port-file", portFile], { stdio: "ignore" });
  children.push(siteServer);
  for (let i = 0; i < 200 && !(fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8")); ++i) await new Promise((r) => setTimeout(r, 50));
  const origin = `http://127.0.0.1:${fs.readFileSync(portFile, "utf8")}`;

  const browser = await chromium.launch({ executablePath: "/usr/lib/chromium/chromium", headless: true,
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--no-first-run"] });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("pageerror", (e) => fail(`page error: ${e.message}`));
  const probe = (r) => page.evaluate((q) => OrbfallPage.probe(q), r);
  const pause = (ms) => page.waitForTimeout(ms);
  const tapIfShown = async (name) => {
    const at = await probe(`locate ${name}`);
    if (at.x === undefined) return false;
    await page.touchscreen.tap(at.x, at.y);
    await pause(300);
    return true;
  };
  const tap = async (name) => {
    for (let i = 0; i < 80; ++i) { if (await tapIfShown(name)) return; await pause(100); }
    fail(`no button ${name}`);
  };
  await page.goto(`${origin}/index.html?server=${encodeURIComponent(api)}&name=${encodeURIComponent("Bea Browser")}`);
  for (let i = 0; i < 100 && (await probe("scene").catch(() => ({}))).scene !== "Menu"; ++i) await pause(100);
  await tapIfShown("ConsentAccept");
  await pause(1500);  // the player made, the seeds fetched
  for (let i = 0; i < 20 && (await probe("scene")).scene !== "BlockStack"; ++i) {
    await tapIfShown("ConsentAccept");
    await tapIfShown("BlockStackButtonPreview");
    await pause(500);
  }
  if ((await probe("scene")).scene !== "BlockStack") fail("Block Stack did not open");
  await pause(800);
  await tapIfShown("ConsentAccept");
  await tapIfShown("Settings_NewGameButton");
  await pause(1200);
  await page.screenshot({ path: path.join(out, "browser-game.png") });
  // Stops of the row until the game is over (a few misses end it).
  for (let i = 0; i < 40; ++i) {
    await page.touchscreen.tap(195, 500);
    await pause(450);
  }
  for (let i = 0; i < 100 && !(await board(api)).includes("Bea Browser"); ++i) await pause(200);
  const names = await board(api);
  console.log(`server-clients: the server's board: ${names.join(", ")}`);
  if (!names.includes("Bea Browser") || !names.includes("Dana Desktop")) fail("a client's game is not on the board");
  // The browser's leaderboard screen lists the desktop player.
  await page.reload();
  for (let i = 0; i < 100 && (await probe("scene").catch(() => ({}))).scene !== "Menu"; ++i) await pause(100);
  for (let i = 0; i < 20 && (await probe("scene")).scene !== "BlockStack"; ++i) {
    await tapIfShown("BlockStackButtonPreview");
    await pause(500);
  }
  await pause(800);
  await tap("Settings_RankButton");
  await pause(1500);
  await page.screenshot({ path: path.join(out, "browser-board.png") });
  // The desktop's screen lists the browser player.
  desktop(api, false, path.join(out, "desktop-board.png"));
  await browser.close();
  for (const c of children) { c.removeAllListeners("exit"); c.kill("SIGTERM"); }
  console.log(`server-clients: both games ranked on one board; each client's leaderboard screen: ${out}`);
}

main().catch((e) => fail(e.stack || String(e)));
