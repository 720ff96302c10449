// SPDX-License-Identifier: GPL-3.0-or-later
// The page's first frame beside a bare page served the same way (the same
// static server, one HTML file, one script that draws a 640x350 canvas
// once): milliseconds from navigation to the first picture, in turn, the
// median of LOADS pairs and of the pair-by-pair differences; and what was
// downloaded before the first picture, file by file, as sent and gzipped.
//   QUENDOLIN_PAGE_DIR=build-web/page node bench/page_first_frame.mjs [LOADS]
// Several builds of the page, separated by ":", are measured in turn.
// (tests/web's packages must be installed: tests/web/run.sh does it).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { framesShown, launchBrowser, servePage, until } from "../tests/web/support.mjs";

const loads = Number(process.argv[2] ?? 15);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const bareDir = mkdtempSync(join(tmpdir(), "quendolin-bare-page-"));
writeFileSync(join(bareDir, "index.html"), `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#000"><canvas id="screen" width="640" height="350"></canvas>
<script src="bare.js"></script></body></html>`);
writeFileSync(join(bareDir, "bare.js"), `"use strict";
const context = document.getElementById("screen").getContext("2d", { alpha: false });
const image = context.createImageData(640, 350);
for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
context.putImageData(image, 0, 0);
window.bareFirstFrameMs = performance.now();
`);

const dirs = (process.env.QUENDOLIN_PAGE_DIR ?? "build-web/page").split(":").map((dir) => resolve(dir));
const bare = await servePage(bareDir);
const servers = await Promise.all(dirs.map((dir) => servePage(dir)));
const browser = await launchBrowser();
try {
  // Each load in a fresh context: nothing cached, no service worker.
  async function firstFrame(server, isBare) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const before = server.served.length;
    await page.goto(server.url);
    let ms;
    if (isBare) {
      ms = await until(() => page.evaluate(() => window.bareFirstFrameMs), "the bare page's frame");
    } else {
      await until(async () => (await framesShown(page)) >= 1, "the first frame");
      ms = await page.evaluate(() => window.quendolinFirstFrameMs);
    }
    // What came before the first frame: the browser's own list of what it
    // had asked for by then, matched with what the server sent.
    const asked = await page.evaluate((frame) => performance.getEntriesByType("resource")
      .filter((entry) => entry.startTime < frame).map((entry) => new URL(entry.name).pathname), ms);
    const answers = server.served.slice(before).filter((answer) => answer.path === "/" || asked.includes(answer.path));
    await context.close();
    return { ms, answers };
  }
  const bareTimes = [];
  const times = dirs.map(() => []);
  let answers = dirs.map(() => []);
  await firstFrame(bare, true);  // the browser warmed up, not counted
  for (let i = 0; i < loads; ++i) {
    bareTimes.push((await firstFrame(bare, true)).ms);
    for (const [d, server] of servers.entries()) {
      const load = await firstFrame(server, false);
      times[d].push(load.ms);
      answers[d] = load.answers;
    }
  }
  console.log(`First frame, ms after navigation (median of ${loads}, in turn with the bare page)`);
  console.log(`  bare page                 ${median(bareTimes).toFixed(1)}`);
  for (const [d, dir] of dirs.entries()) {
    const behind = median(times[d].map((ms, i) => ms - bareTimes[i]));
    console.log(`  ${dir}\n    ${median(times[d]).toFixed(1)} (bare + ${behind.toFixed(1)})`);
    let sent = 0, zipped = 0;
    for (const answer of answers[d]) {
      const file = join(dir, answer.path === "/" ? "index.html" : answer.path);
      // A 304 (the browser's cache asked again) sends nothing.
      const gz = answer.status === 200 ? gzipSync(readFileSync(file), { level: 9 }).length : 0;
      sent += answer.bytes;
      zipped += gz;
      console.log(`    ${answer.path.padEnd(24)} ${String(answer.bytes).padStart(8)} B  gzip ${String(gz).padStart(7)} B` +
                  (answer.status === 200 ? "" : `  (${answer.status})`));
    }
    console.log(`    before the first frame   ${String(sent).padStart(8)} B  gzip ${String(zipped).padStart(7)} B`);
  }
} finally {
  await browser.close();
  await Promise.all([bare, ...servers].map((server) => server.close()));
  rmSync(bareDir, { recursive: true, force: true });
}
