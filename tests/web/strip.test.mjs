// SPDX-License-Identifier: GPL-3.0-or-later
// The key strip offers exactly the keys that the screen in view names, in
// its legend (read off the canvas) or in the clock's help pages (read as
// the page shows them), and no more.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { framesShown, launchBrowser, legendKeys, readScreen, screenRows, servePage, until, withinTime } from "./support.mjs";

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

// The keys of a legend: those support.mjs finds, plus + and - written
// "+ = ..." (the strip's minus is a real minus sign), and the German
// letters where the legend says how to type them.
function keysIn(rows) {
  const keys = legendKeys(rows);
  for (const row of rows) {
    if (/\+ +=/.test(row)) keys.add("+");
    if (/(?<!\w)- +=/.test(row)) keys.add("\u2212");
    if (/Alt\+A\/O\/U\/S: \u00e4 \u00f6 \u00fc \u00df/.test(row)) for (const letter of "\u00e4\u00f6\u00fc\u00df") keys.add(letter);
  }
  return keys;
}

const keyNameOf = (page, label) => page.locator(`#keys button[data-key="${label}"]`).getAttribute("aria-label");
const stripLabels = (page) =>
  page.evaluate(() => [...document.querySelectorAll("#keys > *")].map((e) => (e.tagName === "INPUT" ? "text" : e.dataset.key)));

// What the help pages say of the keys that no legend names, and which keys
// that makes; each sentence must stand in the help as read.
const helpSays = {
  esc: ["Press {ESC} to end the program or to return to", ["Esc"]],
  s: ["press the letter s.", ["s"]],
  panel: ["Any key marks a panel's next box", ["\u2193"]],
  card: ["closes the\ncard", ["Enter"]],
  words: ["or moves to the next word; Enter takes it.", ["\u2193", "Enter"]],
  typing: ["counts, letter by letter; wrong ones beep. Type", ["text"]],
};

test("the strip offers the keys the legend and the help name, no more", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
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
  if (!(await page.locator("#keys").isVisible())) await page.click("#show-keys");
  const inView = (name) => until(() => page.evaluate((n) => window.screenInView === n, name), name);
  const keyName = (label) => keyNameOf(page, label);
  const keys = async (...names) => { for (const name of names) await page.keyboard.press(name); };

  // The clock's help, all twelve pages of it.
  await until(() => page.evaluate(() => Module.screenLines().join("\n").includes("Tickolino")), "the menu");
  await offersExactly("the menu", ["\u2192", "Enter", "s", "Esc"], []);
  assert.equal(await keyName("Esc"), "Escape-Taste: Ende");
  await keys("Enter");
  await inView("clockScreen");
  await keys("F1");
  await inView("clockHelp");
  let help = "";
  for (let pageNumber = 1; pageNumber <= 12; ++pageNumber) {
    if (pageNumber > 1) await keys("PageDown");
    // The page's number follows the heading from page 2 on.
    await until(async () => {
      const lines = await page.evaluate(() => Module.screenLines());
      if (pageNumber > 1 && !new RegExp(`Help Screen +${pageNumber}\\b`).test(lines[1] ?? "")) return false;
      help += "\n" + lines.map((line) => line.trim()).join("\n");
      return true;
    }, `help page ${pageNumber}`);
  }
  for (const [sentence] of Object.values(helpSays)) assert.ok(help.includes(sentence), `the help says "${sentence}": ${help}`);
  await keys("Escape");
  await inView("clockScreen");

  // Waits until the legend shows `anchors` and the strip has been built for
  // it, then compares; `region` picks the legend's part of the rows.
  async function offersExactly(what, anchors, helpNames, region = (rows) => rows) {
    let named = new Set();
    let labels = [];
    const expected = () => [...new Set([...named, ...helpNames.flatMap((name) => helpSays[name][1])])].sort();
    await until(async () => {
      named = keysIn(region(screenRows(await readScreen(page))));
      labels = await stripLabels(page);
      return anchors.every((key) => named.has(key)) && JSON.stringify([...labels].sort()) === JSON.stringify(expected());
    }, what, 20000).catch(() => {
      assert.deepEqual([...labels].sort(), expected(), `${what}: the strip against the legend ${[...named].join(" ")}`);
    });
  }

  await offersExactly("the clock", ["f1", "f10", "Esc", "Enter", "+", "\u2212"], ["s"]);
  assert.equal(await keyName("Enter"), "Eingabetaste: Kuckuck");
  // The time box stands over the clock's legend, which is not its own.
  await keys("F2");
  await inView("timeBox");
  await until(async () => (await keyName("Enter")) === "Eingabetaste", "Enter named without the clock's meaning");
  await keys("Enter", "Enter");
  await inView("clockScreen");
  await keys("F8");
  await inView("gameSettings");
  await offersExactly("the panel of Stell die Uhr!", ["f7", "f9", "Enter"], ["panel", "esc"]);
  await keys("x", "Enter", "x", "Enter");
  await inView("setTheClockGame");
  await offersExactly("Stell die Uhr!", ["f4", "f7", "Enter", "Esc"], []);
  await keys("Enter");
  await until(async () => screenRows(await readScreen(page))[24].startsWith(" Dr"), "the wrong answer's line");
  await keys("x");
  await keys("Escape");
  await inView("reportCard");
  // The card stands over the game: its own legend is in its frame.
  await offersExactly("the report card", ["f1", "f9"], ["card"], (rows) => rows.slice(5, 16).map((row) => row.slice(17, 60)));
  assert.equal(await keyName("Enter"), "Eingabetaste", "not the game's Antwort");
  assert.equal(await keyName("f9"), "Taste f9: Fortschritt");
  await keys("Enter");
  await inView("clockScreen");

  await keys("F10");
  await inView("gameSettings");
  await offersExactly("the quiz's panel", ["f9", "Enter"], ["panel", "esc"]);
  await keys("x", "Enter", "x", "Enter", "x", "Enter");
  await inView("quizTyping");
  await offersExactly("the typed quiz", ["f7", "f10", "Esc", "\u00e4"], ["typing"]);
  await keys("Escape");
  await inView("clockScreen");
  await keys("F10", "x", "Enter", "x", "Enter", "x", "x", "Enter");
  await inView("quizChoosing");
  // f10 is drawn in grey there: the word list cannot be hidden.
  await offersExactly("the quiz with the word list", ["f7", "Esc"], ["words"],
                      (rows) => rows.map((row) => row.replace(/f10 = Hilfe: +aus/, "")));
  await keys("Escape");
  await inView("clockScreen");
  await keys("Escape");
  await inView("mainMenu");

  await keys(" ", "Enter");
  await inView("calendar");
  await keys("F8");
  await inView("findTheDaySettings");
  await keys("Enter");
  await inView("findTheDay");
  await offersExactly("Finde den Tag! with the month given", ["\u2190", "\u2193", "f7", "Enter", "Esc"], []);
  await keys("Escape");
  await inView("calendar");
  await keys("F8");
  await inView("findTheDaySettings");
  await keys("F5", "Enter");
  await inView("findTheDay");
  await offersExactly("Finde den Tag! with the month to find", ["PgUp", "PgDn", "f7"], []);
});
