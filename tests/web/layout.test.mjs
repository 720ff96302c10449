// SPDX-License-Identifier: GPL-3.0-or-later
// The page's layout in Debian's chromium: in a frame as a learning platform
// shows it (compact, the picture as large as the frame allows, the keys
// reaching the suite without a click into the picture), at a large zoom,
// and upright on a phone with its strip; the page's buttons never cover
// the picture.
import { cp, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { framesShown, launchBrowser, pageDir, repository, servePage, until, withinTime } from "./support.mjs";

let server;
let browser;
let folder;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), "quendolin-layout-"));
  await cp(pageDir, folder, { recursive: true });
  await cp(join(repository, "tests", "web", "platform"), join(folder, "platform"), { recursive: true });
  server = await servePage(folder, { unguarded: ["/platform/"] });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) await rm(folder, { recursive: true, force: true });
});

const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// The picture and the page's buttons in a document (a page or a frame).
async function layoutOf(where) {
  return where.evaluate(() => {
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, shown: element.offsetParent !== null };
    };
    return {
      picture: rect(document.getElementById("screen")),
      buttons: ["show-keys", "full-screen"].map((id) => rect(document.getElementById(id))),
      about: rect(document.getElementById("about")),
      header: rect(document.querySelector("header")),
      strip: rect(document.getElementById("keys")),
      scrolls: document.scrollingElement.scrollHeight > window.innerHeight ||
               document.scrollingElement.scrollWidth > window.innerWidth,
    };
  });
}

function buttonsBeside(layout, what) {
  for (const button of layout.buttons) {
    assert.ok(button.shown, `${what}: the buttons are shown`);
    assert.ok(!overlap(button, layout.picture), `${what}: a button ${JSON.stringify(button)} over the picture ${JSON.stringify(layout.picture)}`);
  }
}

for (const [width, height] of [[462, 680], [1366, 768]]) {
  test(`in a ${width}x${height} frame the page is compact, its picture fills the frame and keys reach it at once`, withinTime, async (t) => {
    const context = await browser.newContext({ viewport: { width: width + 200, height: height + 100 } });
    t.after(() => context.close());
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
    t.after(() => assert.deepEqual(problems, []));
    await page.goto(`${server.url}platform/framed.html#${width}x${height}`);
    const frame = await until(() => page.frames().find((f) => f.url().endsWith("/index.html")), "the suite's frame");
    await until(async () => (await framesShown(frame).catch(() => 0)) >= 1, "the first frame");
    await frame.evaluate(() => {
      const shown = Module.onScreen;
      Module.onScreen = (name) => {
        window.screenInView = name;
        shown?.(name);
      };
    });
    const inView = (name) => until(() => frame.evaluate((n) => window.screenInView === n, name), name);

    const layout = await layoutOf(frame);
    assert.equal(layout.about.shown, false, "no header text in the frame");
    assert.equal(layout.scrolls, false, "the frame does not scroll");
    const largest = Math.min(width, height * 4 / 3);
    assert.ok(layout.picture.width >= largest - 8, `the picture ${layout.picture.width} px wide of ${largest}`);
    buttonsBeside(layout, `${width}x${height}`);

    // No click into the picture: the frame's page took the focus.
    assert.equal(await frame.evaluate(() => document.hasFocus() && document.activeElement.id === "screen"), true);
    await page.keyboard.press("Enter");
    await inView("clockScreen");
    // The platform's own page takes the focus, then a click into the frame
    // beside the picture gives the keys back to the suite.
    await page.click("#course-menu");
    assert.equal(await frame.evaluate(() => document.hasFocus()), false);
    const box = await page.locator("#course").boundingBox();
    await page.mouse.click(box.x + 2, box.y + box.height - 2);
    await page.keyboard.press("Escape");
    await inView("mainMenu");
  });
}

test("at a large zoom and in a frame of the picture's own shape the buttons stand beside or above the picture", withinTime, async (t) => {
  // 200 % of a 1366x768 screen, and a page of exactly 4:3 with no room beside.
  for (const { viewport, deviceScaleFactor } of [{ viewport: { width: 683, height: 384 }, deviceScaleFactor: 2 },
                                                 { viewport: { width: 640, height: 480 }, deviceScaleFactor: 1 },
                                                 { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 }]) {
    const context = await browser.newContext({ viewport, deviceScaleFactor });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(server.url);
    await until(async () => (await framesShown(page)) >= 1, "the first frame");
    const what = `${viewport.width}x${viewport.height} at ${deviceScaleFactor * 100} %`;
    const layout = await layoutOf(page);
    assert.equal(layout.strip.shown, false, `${what}: no strip`);
    buttonsBeside(layout, what);
    assert.equal(layout.scrolls, false, `${what}: the page does not scroll`);
  }
});

test("upright on a phone the header takes one line and the strip the rows its keys take", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
                                             isMobile: true });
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
  const rows = (count) => count * 48 + (count - 1) * 6 + 12;
  let layout = await until(async () => {
    const now = await layoutOf(page);
    return now.strip.shown && Math.abs(now.strip.height - rows(1)) < 1 ? now : null;
  }, "the strip one row high on the menu");
  // One line of text at 15 px beside the buttons (it took 243 px in lines).
  assert.ok(layout.about.height <= 24, `the header's words ${layout.about.height} px high`);
  assert.ok(layout.header.height <= 60, `the header ${layout.header.height} px high`);
  buttonsBeside(layout, "upright");
  const picture = layout.picture;
  // The clock's fifteen keys take three rows of six; the picture stays put.
  await page.locator("#keys button", { hasText: /^Enter$/ }).tap();
  await until(() => page.evaluate(() => window.screenInView === "clockScreen"), "the clock");
  layout = await until(async () => {
    const now = await layoutOf(page);
    return Math.abs(now.strip.height - rows(3)) < 1 ? now : null;
  }, "the strip three rows high on the clock");
  assert.deepEqual(layout.picture, picture);
});
