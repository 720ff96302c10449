// SPDX-License-Identifier: GPL-3.0-or-later
// The page's idle cost: the whole browser's share of one core (/proc utime +
// stime of its processes) while each screen sits idle after a sound has
// played, beside a blank page in the same browser. Prints one line a screen:
//   <screen> <percent of a core>
//   QUENDOLIN_PAGE_DIR=build-web/page node bench/page_idle.mjs SECONDS
// (tests/web's packages must be installed: tests/web/run.sh does it).
import { framesShown, launchBrowser, servePage, treeCpuSeconds, until } from "../tests/web/support.mjs";

const seconds = Number(process.argv[2] ?? 30);
const pause = (s) => new Promise((done) => setTimeout(done, s * 1000));

// Each screen: the keys that reach it from the menu and how long it takes to
// settle. "s" twice in the menu turns the sound off and on, and the cuckoo
// calls: a sound has played on every screen.
const screens = {
  blank: null,
  menu: { keys: [], settle: 3 },
  clock: { keys: ["Enter"], settle: 9 },
  calendar: { keys: [" ", "Enter"], settle: 12 },
  mesurio: { keys: [" ", " ", "Enter"], settle: 3 },
};

const server = await servePage();
try {
  for (const [name, screen] of Object.entries(screens)) {
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      if (screen === null) {
        await page.goto("about:blank");
        await pause(3);
      } else {
        await page.goto(server.url);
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
      const used = treeCpuSeconds(process.pid) - before;
      console.log(`${name} ${(100 * used / seconds).toFixed(2)}`);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
