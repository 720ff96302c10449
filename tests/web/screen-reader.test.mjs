// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of the page in Debian's chromium: the live
// region's updates over a walk through the suite, one for each change of
// meaning, none while F1 wipes the clock for its help, each message in its
// language; and the keys of the legends spelled out.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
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

async function openSuite(t) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.rowChanges = [];
    window.addEventListener("DOMContentLoaded", () => {
      // Every change of the screen's text, when it came.
      new MutationObserver(() => window.rowChanges.push(performance.now()))
        .observe(document.getElementById("screen-text"), { subtree: true, childList: true, characterData: true });
    });
  });
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await page.evaluate(() => {
    const shown = Module.onScreen;
    Module.onScreen = (name) => {
      window.screenInView = name;
      shown?.(name);
    };
  });
  return page;
}

const heard = (page) => page.evaluate(() => Module.heard());
const region = (page) => page.evaluate(() => Array.from(document.getElementById("said").children, (p) => [p.lang, p.textContent]));

// Waits for the live region's next update after `count` updates, and that
// no second one follows within a second and a half.
async function nextUpdate(page, count, what) {
  await until(async () => (await heard(page)).length > count, what, 30000);
  await new Promise((done) => setTimeout(done, 1500));
  const updates = await heard(page);
  assert.equal(updates.length, count + 1, `one update for ${what}: ${JSON.stringify(updates.slice(count))}`);
  return updates[count];
}

test("the live region tells each change once, in its language, and nothing while the screen is wiped", withinTime, async (t) => {
  const page = await openSuite(t);
  assert.equal(await page.locator("#said").getAttribute("aria-live"), "polite");
  assert.equal(await page.locator("#screen-text").getAttribute("aria-live"), null, "the cells are read at will, not announced");

  await until(async () => (await heard(page)).length >= 1, "the menu's first message");
  let count = (await heard(page)).length;
  assert.deepEqual((await heard(page))[count - 1].messages, [{ text: "Tickolino, the cuckoo clock", lang: "en" }]);
  assert.deepEqual(await region(page), [["en", "Tickolino, the cuckoo clock"]]);

  await page.keyboard.press(" ");
  let update = await nextUpdate(page, count++, "the calendar marked");
  assert.deepEqual(update.messages, [{ text: "Monavero, the calendar", lang: "en" }]);
  await page.keyboard.press(" ");
  await nextUpdate(page, count++, "Mesurio marked");
  await page.keyboard.press(" ");
  await nextUpdate(page, count++, "the clock marked");

  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "clockScreen"), "the clock");
  update = await nextUpdate(page, count++, "the clock");
  assert.equal(update.messages.length, 1);
  assert.equal(update.messages[0].lang, "de");
  assert.match(update.messages[0].text, /^Es ist \p{L}+ Uhr/u);
  // f4 moves the hands an hour on: the new sentence, alone.
  await page.keyboard.press("F4");
  const before = update.messages[0].text;
  update = await nextUpdate(page, count++, "f4's hour");
  assert.equal(update.messages.length, 1);
  assert.notEqual(update.messages[0].text, before);
  assert.match(update.messages[0].text, /^Es ist \p{L}+ Uhr/u);

  // F1 wipes the clock row by row and draws its help: the English page is
  // read once, after the last row of the wipe changed.
  const changesBefore = await page.evaluate(() => window.rowChanges.length);
  await page.keyboard.press("F1");
  await until(() => page.evaluate(() => window.screenInView === "clockHelp"), "the help");
  update = await nextUpdate(page, count++, "the help");
  const changes = await page.evaluate((from) => window.rowChanges.slice(from), changesBefore);
  assert.ok(changes.length > 10, `the wipe changed the text many times (${changes.length})`);
  assert.ok(update.at > changes[changes.length - 1], "told after the screen had settled");
  assert.equal(update.messages.length, 1);
  assert.equal(update.messages[0].lang, "en");
  assert.match(update.messages[0].text, /Welcome to Tickolino/);
  assert.doesNotMatch(update.messages[0].text, /f4 = Stunden/, "no cell of the clock's legend");
  // Back on the clock its sentence is told again, in German.
  await page.keyboard.press("Escape");
  update = await nextUpdate(page, count++, "the clock again");
  assert.deepEqual(update.messages.map((m) => m.lang), ["de"]);
  assert.match(update.messages[0].text, /^Es ist \p{L}+ Uhr/u);
  assert.deepEqual(await region(page), [["de", update.messages[0].text]]);
});

test("the calendar tells its chosen day in German and its help is read in English", withinTime, async (t) => {
  const page = await openSuite(t);
  await until(async () => (await heard(page)).length >= 1, "the menu's first message");
  await page.keyboard.press(" ");
  await until(async () => (await heard(page)).at(-1).messages[0].text === "Monavero, the calendar", "the calendar marked");
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "calendar"), "the calendar");
  const day = await until(async () => {
    const last = (await heard(page)).at(-1).messages[0];
    return /^Der Wievielte ist heute\? Heute ist/.test(last.text) && last;
  }, "the chosen day's sentence");
  assert.equal(day.lang, "de");
  const count = (await heard(page)).length;
  await page.keyboard.press("F1");
  const update = await nextUpdate(page, count, "the calendar's help");
  assert.equal(update.messages.length, 1);
  assert.equal(update.messages[0].lang, "en");
  assert.match(update.messages[0].text, /Monavero is a perpetual calendar/);
});

test("the keys of the legends are spelled out", withinTime, async (t) => {
  const page = await openSuite(t);
  const cases = [
    ["\u2192 = weiter", "Pfeil nach rechts = weiter"],
    ["\u2190 \u2192 = Tag", "Pfeil nach links Pfeil nach rechts = Tag"],
    ["\u2191 = h\u00f6her   \u2193 = tiefer", "Pfeil nach oben = h\u00f6her   Pfeil nach unten = tiefer"],
    ["\u21b5 Enter = Deine Wahl", "Eingabetaste = Deine Wahl"],
    ["\u21b5 = weiter", "Eingabetaste = weiter"],
    ["f7 = Vorlesen", "f7 = Vorlesen"],
  ];
  for (const [shown, said] of cases) assert.equal(await page.evaluate((text) => Module.spellKeys(text), shown), said);
});
