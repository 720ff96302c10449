// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the web page's figures: time from navigation to the menu's first
// frame, the gzipped size of quendolin.wasm and quendolin.js, what a first
// visit downloads before its first frame and in all (the page's files, then
// what the service worker keeps), the browser's processor use while the menu
// sits idle, and the voice: when it has loaded in the background, how soon
// an F7 then sounds, and how long it takes to make the clock's sentences;
// and the learner's record: what its first use downloads, how long it takes
// to open and to keep one answer.
//   node tests/web/measure.mjs    (after ./web.sh --build)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { framesShown, launchBrowser, pageDir, servePage, treeCpuSeconds, until } from "./support.mjs";

const idleSeconds = 10;
const loads = 7;
const sentences = 7;
const voiceFiles = ["speech.js", "speech-worker.js", "espeak-ng.js", "espeak-ng.data"];
const recordFiles = ["record.js", "record-worker.js", "record-columns.js", "record-schema.sql", "sqlite3.js", "sqlite3.wasm"];
const answersKept = 41;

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
  const beforeFrame = server.served.slice(firstServed);
  await until(() => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === "activated")),
              "the service worker", 5000).catch(() => {});
  await new Promise((done) => setTimeout(done, 5000));  // past the cuckoo
  const visit = server.served.slice(firstServed).filter((answer) => !voiceFiles.includes(answer.path.slice(1)));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const mainThread = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const pid = process.pid;
  const cpuBefore = treeCpuSeconds(pid);
  const threadBefore = await mainThread();
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const cpu = (treeCpuSeconds(pid) - cpuBefore) / idleSeconds;
  const thread = ((await mainThread()) - threadBefore) / idleSeconds;

  // The clock's sentences, F7 after F7, each once the one before was made.
  await page.evaluate(() => {
    Module.onScreen = ((shown) => (name) => {
      window.screenInView = name;
      shown?.(name);
    })(Module.onScreen);
  });
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "clockScreen"), "the clock");
  await page.evaluate(() => window.addEventListener("keydown", (event) => (window.keyTimes ??= []).push(event.timeStamp), true));
  const spoken = () => page.evaluate(() => window.quendolinSpeech?.said.length ?? 0);
  for (let i = 1; i <= sentences; ++i) {
    await page.keyboard.press("F7");
    await until(async () => (await spoken()) === i, "a sentence made", 20000);
  }
  const said = await page.evaluate(() => window.quendolinSpeech.said);
  const keyTimes = await page.evaluate(() => window.keyTimes);
  const voiceAnswers = server.served.slice(firstServed).filter((answer) => answer.status === 200 && voiceFiles.includes(answer.path.slice(1)));

  // The record's first use, then answers kept one at a time, each asked
  // after (the worker answers once it has committed the write before).
  const servedBeforeRecord = server.served.length;
  const opening = await page.evaluate(async () => {
    const started = performance.now();
    const store = await Module.openRecord();
    return store ? performance.now() - started : null;
  });
  const keeping = opening === null ? [] : await page.evaluate(async (count) => {
    const store = await Module.openRecord();
    const times = [];
    for (let i = 0; i < count; ++i) {
      const started = performance.now();
      store.write("answer", ["2026-12-21 10:00:00", "measure", "read", 3, 24, null, "random", 9, 45, "quarter-to",
                             "9:45", 1, 0, "", 2.5]);
      await store.ask("count", ["measure"]);
      times.push(performance.now() - started);
    }
    return times;
  }, answersKept);
  const recordAnswers = server.served.slice(servedBeforeRecord).filter((answer) => answer.status === 200);

  const sizes = ["quendolin.wasm", "quendolin.js"].map((name) => {
    const bytes = readFileSync(join(pageDir, name));
    return { name, bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
  const kb = (n) => (n / 1024).toFixed(1) + " KB";
  console.log(`first frame of the menu: ${median(firstFrames).toFixed(0)} ms after navigation (median of ${loads}; ` +
              `${Math.min(...firstFrames).toFixed(0)}-${Math.max(...firstFrames).toFixed(0)} ms)`);
  for (const s of sizes) console.log(`${s.name}: ${kb(s.bytes)}, gzipped ${kb(s.gzipped)}`);
  console.log(`gzipped together: ${kb(sizes.reduce((sum, s) => sum + s.gzipped, 0))}`);
  const gzippedOf = (answers) => answers.reduce((sum, answer) => sum + gzipSync(readFileSync(join(pageDir, answer.path.endsWith("/") ? answer.path + "index.html" : answer.path)), { level: 9 }).length, 0);
  const frameDownloads = beforeFrame.filter((answer) => answer.status === 200);
  console.log(`before the first frame: ${frameDownloads.length} files, ${kb(frameDownloads.reduce((sum, a) => sum + a.bytes, 0))} ` +
              `(gzipped ${kb(gzippedOf(frameDownloads))})`);
  const downloads = visit.filter((answer) => answer.status === 200);
  const gzipped = downloads.reduce((sum, answer) => sum + gzipSync(readFileSync(join(pageDir, answer.path.endsWith("/") ? answer.path + "index.html" : answer.path)), { level: 9 }).length, 0);
  console.log(`first visit: ${downloads.length} files, ${kb(downloads.reduce((sum, a) => sum + a.bytes, 0))} ` +
              `(gzipped ${kb(gzipped)}), and ${visit.length - downloads.length} answered "not modified"`);
  console.log(`idle menu over ${idleSeconds} s: the whole browser ${(100 * cpu).toFixed(1)} % of one core, ` +
              `the page's main thread ${(100 * thread).toFixed(1)} %`);
  const gzippedSize = (name) => gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
  const rawSize = (name) => readFileSync(join(pageDir, name)).length;
  console.log(`the voice: ${voiceFiles.map((name) => `${name} ${kb(rawSize(name))} (gzipped ${kb(gzippedSize(name))})`).join(", ")}; ` +
              `gzipped together ${kb(voiceFiles.reduce((sum, name) => sum + gzippedSize(name), 0))}; ` +
              `loaded in the background: ${voiceAnswers.map((answer) => answer.path).join(" ")}; ` +
              `the first F7, ${idleSeconds + 5} s after opening, sounded ${(said[0].soundsMs - keyTimes[0]).toFixed(0)} ms after the key`);
  console.log(`the record: ${recordFiles.map((name) => `${name} ${kb(rawSize(name))} (gzipped ${kb(gzippedSize(name))})`).join(", ")}; ` +
              `gzipped together ${kb(recordFiles.reduce((sum, name) => sum + gzippedSize(name), 0))}; ` +
              `its first use downloaded ${recordAnswers.map((answer) => answer.path).join(" ")}`);
  if (opening === null) console.log("the record: this browser keeps none");
  else console.log(`the record opened in ${opening.toFixed(0)} ms from its first use; one answer kept in ` +
                   `${median(keeping).toFixed(1)} ms (median of ${keeping.length})`);
  const made = said.slice(1);
  console.log(`a clock sentence pair (${median(made.map((s) => s.seconds)).toFixed(2)} s of speech): made in ` +
              `${median(made.map((s) => s.synthesisMs)).toFixed(0)} ms, first samples after ` +
              `${median(made.map((s) => s.firstSampleMs)).toFixed(0)} ms (medians of ${made.length}); ` +
              `the first: made in ${said[0].synthesisMs.toFixed(0)} ms, first samples after ${said[0].firstSampleMs.toFixed(0)} ms`);
} finally {
  await browser.close();
  await server.close();
}
