// SPDX-License-Identifier: GPL-3.0-or-later
// When the page's voice has arrived over a slow school connection, from
// ./web.sh's server (tools/serve_page.py) with its compressed copies and
// from a copy of the page without them: Debian's chromium, its network held
// to MBIT Mbit/s by the DevTools protocol, the suite left on its menu. The
// voice loads in the background once the menu is up and the browser idle, so
// an F7 while it comes waits for the rest of it. (The service worker is kept
// out, as it would fetch the files on its own; without it the page waits a
// while longer before it asks for the voice, which does not change how long
// the voice takes to come.)
//   node bench/page_voice_wire.mjs [MBIT]   (after a build of the page; default 1.6)
import { spawn } from "node:child_process";
import { cp, mkdtemp, readdir, rm } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const repository = new URL("..", import.meta.url).pathname;
const require = createRequire(join(repository, "tests", "web", "package.json"));
const { chromium } = require("playwright-core");
const { findChromium } = await import(join(repository, "tests", "web", "support.mjs"));
const mbit = Number(process.argv[2] ?? 1.6);
const voice = ["speech.js", "speech-worker.js", "espeak-ng.js", "espeak-ng.data"];

const freePort = () => new Promise((done) => {
  const probe = createServer().listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => done(port));
  });
});

async function visit(folder) {
  const port = await freePort();
  const server = spawn("python3", [join(repository, "tools", "serve_page.py"), String(port), folder], { stdio: "ignore" });
  await new Promise((done) => setTimeout(done, 1000));
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                          args: ["--disable-gpu", "--no-first-run", "--disable-background-networking"] });
  try {
    // Without the service worker, which would fetch the files on its own.
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: "block" });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const bytesPerSecond = mbit * 1e6 / 8;
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 40, downloadThroughput: bytesPerSecond,
                                                           uploadThroughput: bytesPerSecond });
    // The voice's files, by whichever of the page and its workers asked.
    const done = new Map();
    const start = Date.now();
    let asked = null;
    page.on("request", (request) => {
      if (voice.includes(new URL(request.url()).pathname.slice(1))) asked ??= (Date.now() - start) / 1000;
    });
    page.on("requestfinished", async (request) => {
      const name = new URL(request.url()).pathname.slice(1);
      if (!voice.includes(name)) return;
      const sizes = await request.sizes().catch(() => ({ responseBodySize: 0, responseHeadersSize: 0 }));
      done.set(name, { at: (Date.now() - start) / 1000, bytes: sizes.responseBodySize + sizes.responseHeadersSize });
    });
    await page.goto(`http://127.0.0.1:${port}/`);
    const end = Date.now() + 120000;
    while (!voice.every((name) => done.has(name)) && Date.now() < end) await new Promise((r) => setTimeout(r, 200));
    const firstFrame = await page.evaluate(() => window.quendolinFirstFrameMs ?? null);
    const ready = Math.max(...voice.map((name) => done.get(name)?.at ?? Infinity));
    const voiceBytes = voice.reduce((sum, name) => sum + (done.get(name)?.bytes ?? 0), 0);
    return { firstFrame, ready, voiceBytes, asked };
  } finally {
    await browser.close();
    server.kill();
  }
}

const plain = await mkdtemp(join(tmpdir(), "quendolin-plain-page-"));
try {
  const page = join(repository, "build-web", "page");
  await cp(page, plain, { recursive: true });
  for (const name of await readdir(plain)) if (/\.(gz|br)$/.test(name)) await rm(join(plain, name));
  console.log(`the page over ${mbit} Mbit/s from tools/serve_page.py (chromium)`);
  for (const [label, folder] of [["uncompressed", plain], ["compressed", page]]) {
    const { firstFrame, ready, voiceBytes, asked } = await visit(folder);
    if (!Number.isFinite(ready)) throw new Error(`the voice did not arrive from the ${label} page`);
    console.log(`  ${label.padEnd(13)} first frame ${(firstFrame / 1000).toFixed(2)} s; the voice's ` +
                `${voiceBytes.toLocaleString("en")} bytes take ${(ready - asked).toFixed(2)} s from the first ` +
                `request to the last byte`);
  }
} finally {
  await rm(plain, { recursive: true, force: true });
}
