// SPDX-License-Identifier: GPL-3.0-or-later
// The page's idle cost: the whole browser's share of one core (/proc utime +
// stime of its processes) while each screen sits idle after a sound has
// played, beside a blank page and a bare page that changes the pendulum's
// 131x81 block of a desynchronized 640x350 canvas four times a second (what
// the page cannot do with less), in the same browser. Prints one line a screen,
// the median over ROUNDS rounds (default 1):
//   <screen> <percent of a core>
//   QUENDOLIN_PAGE_DIR=build-web/page node bench/page_idle.mjs SECONDS [ROUNDS]
// Several builds of the page, separated by ":" in QUENDOLIN_PAGE_DIR, are
// measured in turn within each round (one column each), so that a before and
// an after meet the same moments of a noisy machine.
// (tests/web's packages must be installed: tests/web/run.sh does it).
import { resolve } from "node:path";
import { framesShown, launchBrowser, servePage, treeCpuSeconds, until } from "../tests/web/support.mjs";
import { pause, median, swingingBarePage } from "./measuring.mjs";

const seconds = Number(process.argv[2] ?? 30);
const rounds = Number(process.argv[3] ?? 1);

// Each screen: the keys that reach it from the menu and how long it takes to
// settle. "s" twice in the menu turns the sound off and on, and the cuckoo
// calls: a sound has played on every screen.
const bare = swingingBarePage(640, 480);

const screens = {
  blank: null,
  bare: "bare",
  menu: { keys: [], settle: 3 },
  clock: { keys: ["Enter"], settle: 9 },
  calendar: { keys: [" ", "Enter"], settle: 12 },
  mesurio: { keys: [" ", " ", "Enter"], settle: 3 },
};

async function idleShare(url, screen) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    if (screen === null) {
      await page.goto("about:blank");
      await pause(3);
    } else if (screen === "bare") {
      await page.setContent(bare);
      await pause(3);
    } else {
      await page.goto(url);
      await until(async () => (await framesShown(page)) >= 1, "the first frame");
      await pause(4.5);  // past the menu's own cuckoo
      await page.keyboard.press("s");
      await page.keyboard.press("s");
      await until(() => page.evaluate(() => Module.quendolinHost.played.length > 0), "a sound", 5000);
      await pause(1);
      for (const key of screen.keys) {
        await page.keyboard.press(key);
        await pause(0.3);
      }
      await pause(screen.settle);
    }
    const before = treeCpuSeconds(process.pid);
    await pause(seconds);
    return 100 * (treeCpuSeconds(process.pid) - before) / seconds;
  } finally {
    await browser.close();
  }
}

const dirs = (process.env.QUENDOLIN_PAGE_DIR ?? "build-web/page").split(":").map((dir) => resolve(dir));
const servers = await Promise.all(dirs.map((dir) => servePage(dir)));
try {
  const shares = new Map(Object.keys(screens).map((name) => [name, servers.map(() => [])]));
  for (let round = 0; round < rounds; ++round) {
    for (const [name, screen] of Object.entries(screens)) {
      // The blank and bare pages are the same for every build: one column's worth.
      const measured = screen === null || screen === "bare" ? servers.slice(0, 1) : servers;
      for (const [i, server] of measured.entries()) shares.get(name)[i].push(await idleShare(server.url, screen));
    }
  }
  for (const [name, columns] of shares) {
    console.log([name, ...columns.filter((values) => values.length).map((values) => median(values).toFixed(2))].join(" "));
  }
} finally {
  await Promise.all(servers.map((server) => server.close()));
}
