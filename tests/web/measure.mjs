// Prints the web page's figures: time from navigation to the menu's first
// frame, the gzipped size of quendolin.wasm and quendolin.js, what a first
// visit downloads (the page's files, then what the service worker keeps),
// and the browser's processor use while the menu sits idle.
//   node tests/web/measure.mjs    (after ./web.sh --build)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { framesShown, launchBrowser, pageDir, servePage, treeCpuSeconds, until } from "./support.mjs";

const idleSeconds = 10;
const loads = 7;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await servePage();
const browser = await launchBrowser();
try {
  const firstFrames = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await until(async () => (await framesShown(page)) >= 1, "the first frame");
    firstFrames.push(await page.evaluate(() => window.quendolinFirstFrameMs));
    await page.close();
  }

  // A first visit, until the service worker has kept the page (or 5 s).
  const firstServed = server.served.length;
  const page = await browser.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await until(() => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === "activated")),
              "the service worker", 5000).catch(() => {});
  const visit = server.served.slice(firstServed);
  await new Promise((done) => setTimeout(done, 5000));  // past the cuckoo
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const mainThread = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const pid = process.pid;
  const cpuBefore = treeCpuSeconds(pid);
  const threadBefore = await mainThread();
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const cpu = (treeCpuSeconds(pid) - cpuBefore) / idleSeconds;
  const thread = ((await mainThread()) - threadBefore) / idleSeconds;

  const sizes = ["quendolin.wasm", "quendolin.js"].map((name) => {
    const bytes = readFileSync(join(pageDir, name));
    return { name, bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
  const kb = (n) => (n / 1024).toFixed(1) + " KB";
  console.log(`first frame of the menu: ${median(firstFrames).toFixed(0)} ms after navigation (median of ${loads}; ` +
              `${Math.min(...firstFrames).toFixed(0)}-${Math.max(...firstFrames).toFixed(0)} ms)`);
  for (const s of sizes) console.log(`${s.name}: ${kb(s.bytes)}, gzipped ${kb(s.gzipped)}`);
  console.log(`gzipped together: ${kb(sizes.reduce((sum, s) => sum + s.gzipped, 0))}`);
  const downloads = visit.filter((answer) => answer.status === 200);
  const gzipped = downloads.reduce((sum, answer) => sum + gzipSync(readFileSync(join(pageDir, answer.path.endsWith("/") ? answer.path + "index.html" : answer.path)), { level: 9 }).length, 0);
  console.log(`first visit: ${downloads.length} files, ${kb(downloads.reduce((sum, a) => sum + a.bytes, 0))} ` +
              `(gzipped ${kb(gzipped)}), and ${visit.length - downloads.length} answered "not modified"`);
  console.log(`idle menu over ${idleSeconds} s: the whole browser ${(100 * cpu).toFixed(1)} % of one core, ` +
              `the page's main thread ${(100 * thread).toFixed(1)} %`);
} finally {
  await browser.close();
  await server.close();
}
