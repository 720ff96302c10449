// SPDX-License-Identifier: GPL-3.0-or-later
// Mesurio by a real finger in the page: each touch is pressed, held for
// 0.1 s and let go, as a finger does (and not pressed and let go at once, as
// a script would), across the redraws Mesurio makes meanwhile. A category
// tapped is marked, tapped again its table opens, and a row tapped is
// highlighted.
import { after, before, test } from "node:test";
import { framesShown, launchBrowser, servePage, until, withinTime } from "./support.mjs";

let server;
let browser;

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("Mesurio answers a finger held on its categories and rows", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await page.evaluate(() => {
    const shown = Module.onScreen;
    Module.onScreen = (name) => {
      window.screenInView = name;
      shown?.(name);
    };
  });
  const cdp = await context.newCDPSession(page);
  const picture = await page.locator("#screen").boundingBox();
  // A finger on the point (x, y) of the 640x350 screen, held for 0.1 s.
  async function touch(x, y) {
    const point = { x: picture.x + x * picture.width / 640, y: picture.y + y * picture.height / 350 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await new Promise((done) => setTimeout(done, 100));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  const lastHeard = async () => (await page.evaluate(() => Module.heard())).at(-1)?.messages.at(-1)?.text ?? "";
  // The text mode's 40 columns of 16 pixels, 25 rows of 14.
  const cell = (row, column) => [(column - 0.5) * 16, (row - 0.5) * 14];

  // Mesurio from the menu: its picture, the third.
  await touch(470, 190);
  await touch(470, 190);
  await until(() => page.evaluate(() => window.screenInView === "conversionMenu"), "Mesurio");
  await until(async () => (await lastHeard()) === "Temperature", "the first category told");
  // The second category, Distance, on row 7: marked, then opened.
  await touch(...cell(7, 5));
  await until(async () => (await lastHeard()) !== "Temperature", "another category marked");
  const marked = await lastHeard();
  await touch(...cell(7, 5));
  await until(() => page.evaluate(() => window.screenInView === "conversionTable"), `the table of ${marked}`);
  const firstRow = await until(async () => (await lastHeard()) || null, "the table's first row told");
  // Three rows further down the table: highlighted and told.
  await touch(...cell(10, 20));
  await until(async () => (await lastHeard()) !== firstRow, "another row highlighted");
});
