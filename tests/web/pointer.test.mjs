// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone with a finger on the picture: taps on the menu's
// pictures mark and start the clock, a tap on a legend entry acts as its key,
// and in "Stell die Uhr!" the minute hand follows a drag.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { framesShown, launchBrowser, readScreen, screenText, servePage, until, withinTime } from "./support.mjs";

let server, browser;
before(async () => ([server, browser] = await Promise.all([servePage(), launchBrowser()])));
after(() => Promise.all([browser?.close(), server?.close()]));

const textAt = async (page, row, column, length) => screenText(await readScreen(page), row, column, length);

test("on a phone a finger taps the menu and drags the clock's hands", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  t.after(() => assert.deepEqual(problems, []));
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  const cdp = await context.newCDPSession(page);

  // A point of the 640x350 screen on the page, wherever the canvas is.
  const box = await page.locator("#screen").boundingBox();
  const onPage = (x, y) => ({ x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 350 });
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
                                         { type, touchPoints: type === "touchEnd" ? [] : [onPage(x, y)] });
  const tapAt = async (x, y) => {
    await touch("touchStart", x, y);
    await touch("touchEnd", x, y);
  };
  const yellowAt = async (x, y) => (await readScreen(page)).at(x, y) === 0xffff55;

  await until(() => yellowAt(45, 190), "the menu's cross in the clock's box");
  await tapAt(450, 60);
  await until(() => yellowAt(535, 90), "the calendar marked by a tap");
  await tapAt(150, 200);
  await until(() => yellowAt(45, 190), "the clock marked again");
  await tapAt(150, 200);
  await until(async () => (await textAt(page, 5, 58, 9)) === "Tickolino", "the clock started by a second tap");

  // "f8 = Stell die Uhr!" in the clock's legend, once the clock screen is up.
  await until(async () => {
    await tapAt(40, 11 * 14 - 7);
    return (await textAt(page, 5, 2, 14)) === "Stell die Uhr!";
  }, "the game's panel from a tap on its legend entry");
  // Every five minutes on the 12-hour clock, from the key strip.
  for (const label of ["↓", "↓", "↓", "↓", "Enter", "↓", "Enter"]) {
    await page.locator("#keys button", { hasText: new RegExp(`^${label}$`) }).tap();
  }
  await until(async () => (await textAt(page, 7, 2, 10)) === "Frage:  1 ", "the first question");
  assert.equal(await textAt(page, 2, 62, 6), " 12.00");

  // The minute hand from twelve to a quarter past, taken at its tip.
  const dial = (position) => {
    const angle = (position + 15) * Math.PI / 30;
    return [Math.round(300 - 0.95 * 68 * Math.cos(angle)), Math.round(146 - 0.95 * 51 * Math.sin(angle))];
  };
  await touch("touchStart", ...dial(0));
  for (let position = 1; position <= 15; ++position) await touch("touchMove", ...dial(position));
  await touch("touchEnd", ...dial(15));
  await until(async () => (await textAt(page, 2, 62, 6)) === " 12.15", "the hands set to 12.15 by a drag");
});

test("with a mouse the entry under the pointer is highlighted and the cursor is a hand", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  const box = await page.locator("#screen").boundingBox();
  const onPage = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350];
  const cursor = () => page.locator("#screen").evaluate((canvas) => getComputedStyle(canvas).cursor);
  await page.keyboard.press("Enter");
  await until(async () => (await textAt(page, 5, 58, 9)) === "Tickolino", "the clock");
  // Over "f1 = Hilfe" (row 5 of the legend), then over the clock's dial
  // (a place of its own: a hand, no highlight), then over nothing.
  const yellowIn = async (row, column, length) => {
    const shot = await readScreen(page);
    for (let y = (row - 1) * 14; y < row * 14; ++y) {
      for (let x = (column - 1) * 8; x < (column - 1 + length) * 8; ++x) if (shot.at(x, y) === 0xffff55) return true;
    }
    return false;
  };
  await page.mouse.move(...onPage(40, 63));
  await until(async () => (await cursor()) === "pointer" && (await yellowIn(5, 2, 10)), "a hand over f1 = Hilfe, drawn in yellow");
  await page.mouse.move(...onPage(300, 146));
  await until(async () => (await cursor()) === "pointer" && !(await yellowIn(5, 2, 10)), "a hand over the dial, f1 = Hilfe as it was");
  await page.mouse.move(...onPage(620, 330));
  await until(async () => (await cursor()) === "auto", "the plain cursor over nothing");
});
