// Load figures of the web app in the system's Chromium, as a phone on a slow line sees it:
// Chromium's own throttling (DevTools protocol) at 1.6 Mbit/s down, 750 kbit/s up, LATENCY ms
// added to each request, and the CPU 4 times slower. The site is served by scripts/serve-site.py
// (precompressed files, no-cache with ETags), which counts what it sends.
//
//   node tests/browser/load-bench.mjs SITE_DIR [RUNS] [LATENCY_MS]
//
// Each run, on a new browser profile: a first visit (the bytes the server sent for it, the
// service worker's copy of the site included; the loading screen's first paint; the first menu
// frame), then second visits with the network cut (first menu frame at the 4x slower CPU and at
// full speed). The floor of a first paint is measured beside it: a page of one line of text, at
// the same throttling, in the same browser. Prints the medians and every run as JSON.
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const site = path.resolve(process.argv[2] ?? "build/web/site");
const runs = Number(process.argv[3] ?? 3);
const latency = Number(process.argv[4] ?? 0);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const browserPath = process.env.ORBFALL_CHROMIUM ??
  ["/usr/lib/chromium/chromium", "/usr/bin/chromium"].find((p) => fs.existsSync(p));

let sent = 0, requests = 0;
function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn("/usr/bin/python3", [path.join(repo, "scripts/serve-site.py"), site, "0"],
                        { env: { ...process.env, ORBFALL_SERVE_LOG: "1" },
                          stdio: ["ignore", "pipe", "pipe"] });
    child.stdout.on("data", (d) => {
      const m = String(d).match(/localhost:(\d+)/);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    let rest = "";
    child.stderr.on("data", (d) => {
      const lines = (rest + d).split("\n");
      rest = lines.pop();
      for (const l of lines) {
        const m = l.match(/^serve: \S+ (\d+) (\d+)$/);
        if (m) { sent += Number(m[2]); ++requests; } else if (l) process.stderr.write(l + "\n");
      }
    });
    child.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const firstFrame = (page) => page.waitForFunction(() => window.orbfallFirstFrameMs !== undefined,
                                                  null, { timeout: 120000 })
  .then(() => page.evaluate(() => window.orbfallFirstFrameMs));

async function run(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orbfall-load-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto("data:text/html,<!doctype html><title>floor</title><p>Orbfall</p>");
    await page.waitForFunction(() => performance.getEntriesByName("first-contentful-paint").length > 0);
    const floor = await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
    sent = 0, requests = 0;
    await page.goto(url, { waitUntil: "commit" });
    const r = { firstMenuFrameMs: await firstFrame(page) };
    r.loadingFirstPaintMs = await page.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? -1);
    r.floorFirstPaintMs = floor;
    // The offline copy made (the worker activated and in charge of the page), then what the
    // server sent for the whole visit.
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 120000 });
    await page.waitForTimeout(1000);
    r.firstVisitSentBytes = sent;
    r.firstVisitRequests = requests;
    await context.setOffline(true);
    await cdp.send("Network.emulateNetworkConditions", {
      offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    sent = 0;
    await page.reload({ waitUntil: "commit" });
    r.offlineFirstMenuFrameMs = await firstFrame(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await page.reload({ waitUntil: "commit" });
    r.offlineFirstMenuFrameFullCpuMs = await firstFrame(page);
    r.offlineSentBytes = sent;
    return r;
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const server = await serve();
try {
  const url = `http://127.0.0.1:${server.port}/`;
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await run(url));
  const summary = { latencyMs: latency, runs: all.length };
  for (const key of Object.keys(all[0])) summary[key] = median(all.map((r) => r[key]));
  console.log(JSON.stringify({ median: summary, runs: all }, null, 1));
} finally {
  server.child.removeAllListeners("exit");
  server.child.kill("SIGTERM");
}
