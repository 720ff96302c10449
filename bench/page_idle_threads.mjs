// SPDX-License-Identifier: GPL-3.0-or-later
// Where the page's idle cost goes, thread by thread: chromium's processes
// (renderer, GPU, browser, utility) and their threads (main, compositor,
// thread pools, IO), time on a CPU from /proc/*/task/*/schedstat, while the
// suite sits idle on the clock screen, beside a bare page that changes the
// pendulum's 131x81 block of a desynchronized 640x350 canvas four times a
// second, the same size on screen; and the suite again with one part of the
// page taken away at a time, to see which part drives what:
//   - no service worker (the browser context blocks them)
//   - no voice (its script refused, so it does not load in the background)
//   - the suite a minute later (what settles by then)
//   - no screen text (the screen reader's mirror emptied, its updates dropped)
// ROUNDS rounds of SECONDS each (default 3 x 15), every case once a round,
// each in a browser of its own; the medians, in % of one core:
//   QUENDOLIN_PAGE_DIR=build-web/page node bench/page_idle_threads.mjs [SECONDS] [ROUNDS]
// (CASES=bare,suite,... measures only those.)
// (tests/web's packages must be installed: tests/web/run.sh does it).
import { readdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { framesShown, launchBrowser, servePage, until } from "../tests/web/support.mjs";

const seconds = Number(process.argv[2] ?? 15);
const rounds = Number(process.argv[3] ?? 3);
const pause = (s) => new Promise((done) => setTimeout(done, s * 1000));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const bare = `<!DOCTYPE html><body style="margin:0;background:#000">
<canvas width="640" height="350" style="width:1024px;height:768px;image-rendering:pixelated"></canvas>
<script>
const context = document.querySelector("canvas").getContext("2d", { alpha: false, desynchronized: true });
const image = context.createImageData(640, 350);
let step = 0;
(function swing() {
  const shade = 64 * (step++ % 4);
  for (let y = 231; y < 312; ++y) for (let x = 235; x < 366; ++x) image.data.fill(shade, 4 * (y * 640 + x), 4 * (y * 640 + x) + 3);
  context.putImageData(image, 0, 0, 235, 231, 131, 81);
  setTimeout(swing, 250);
})();
</script>`;

// Chromium's processes below this one, by their --type, and each thread's
// nanoseconds on a CPU, by "process type / thread name" (numbers at the
// end of a name dropped, so that a pool's threads add up).
function threadTimes() {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  const inTree = (pid) => {
    for (let p = parents.get(pid); p > 1; p = parents.get(p) ?? 0) if (p === process.pid) return true;
    return false;
  };
  const times = new Map();
  for (const pid of parents.keys()) {
    if (!inTree(pid)) continue;
    let kind = "browser";
    try {
      const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, "utf8").replaceAll("\0", " "));
      if (type) kind = type[1];
    } catch {
      continue;
    }
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {}
    for (const task of tasks) {
      try {
        const name = readFileSync(`/proc/${pid}/task/${task}/comm`, "utf8").trim().replace(/[\d.:]+$/, "");
        const ns = Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
        const key = `${kind} / ${name}`;
        times.set(key, (times.get(key) ?? 0) + ns);
      } catch {}
    }
  }
  return times;
}

const only = process.env.CASES?.split(",");
const allCases = {
  bare: { bare: true },
  suite: {},
  "no service worker": { context: { serviceWorkers: "block" } },
  "no voice": { route: "**/speech.js" },
  "a minute later": { later: 60 },
  "no screen text": { page: () => {
    Module.onScreenLine = () => {};
    const text = document.getElementById("screen-text");
    text.removeAttribute("aria-live");
    text.replaceChildren();
  } },
};

async function idle(url, settings) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...(settings.context ?? {}) });
    if (settings.route) await context.route(settings.route, (route) => route.abort());
    const page = await context.newPage();
    if (settings.bare) {
      await page.setContent(bare);
      await pause(3);
    } else {
      await page.goto(url);
      await until(async () => (await framesShown(page)) >= 1, "the first frame");
      if (settings.page) await page.evaluate(settings.page);
      await pause(4.5);  // past the menu's cuckoo
      await page.keyboard.press("Enter");
      await pause(12 + (settings.later ?? 0));  // the clock's cuckoo, the voice loaded in the background, the audio asleep
    }
    const before = threadTimes();
    await pause(seconds);
    const after = threadTimes();
    const shares = new Map();
    for (const [key, ns] of after) shares.set(key, 100 * (ns - (before.get(key) ?? 0)) / 1e9 / seconds);
    return shares;
  } finally {
    await browser.close();
  }
}

const cases = Object.fromEntries(Object.entries(allCases).filter(([name]) => !only || only.includes(name)));
const server = await servePage(resolve(process.env.QUENDOLIN_PAGE_DIR ?? "build-web/page"));
try {
  const results = new Map(Object.keys(cases).map((name) => [name, []]));
  for (let round = 0; round < rounds; ++round) {
    for (const [name, settings] of Object.entries(cases)) results.get(name).push(await idle(server.url, settings));
  }
  const keys = new Set();
  for (const runs of results.values()) for (const run of runs) for (const key of run.keys()) keys.add(key);
  const figure = (name, key) => median(results.get(name).map((run) => run.get(key) ?? 0));
  const total = (name) => median(results.get(name).map((run) => [...run.values()].reduce((a, b) => a + b, 0)));
  const names = Object.keys(cases);
  const lead = names.includes("suite") ? "suite" : names[0];
  console.log(`Page idle on the clock screen, % of one core over ${seconds} s, median of ${rounds} rounds`);
  console.log("".padEnd(44) + names.map((name) => name.padStart(18)).join(""));
  console.log("all of chromium".padEnd(44) + names.map((name) => total(name).toFixed(3).padStart(18)).join(""));
  const shown = [...keys].filter((key) => names.some((name) => figure(name, key) >= 0.01))
    .sort((a, b) => figure(lead, b) - figure(lead, a));
  for (const key of shown) console.log(key.slice(0, 43).padEnd(44) + names.map((name) => figure(name, key).toFixed(3).padStart(18)).join(""));
} finally {
  await server.close();
}
