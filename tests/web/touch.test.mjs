// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone and a tablet: the key strip alone walks through every
// program and both games, offering every key each screen's legend names, the
// quiz is typed through the device keyboard's text field (a composing one
// too), and once loaded the suite starts with the network cut and keeps its
// voice across a new build.
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { framesShown, launchBrowser, legendKeys, pageDir, readScreen, screenRows, screenText, servePage, textModeText, until,
         withinTime } from "./support.mjs";

let server, browser;
before(async () => ([server, browser] = await Promise.all([servePage(), launchBrowser()])));
after(() => Promise.all([browser?.close(), server?.close()]));

const devices = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  tablet: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
};

async function openOnTouchScreen(t, device) {
  const context = await browser.newContext({ ...devices[device], hasTouch: true, isMobile: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  t.after(() => assert.deepEqual(problems, []));
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  return { context, page };
}

const stripLabels = (page) =>
  page.evaluate(() => [...document.querySelectorAll("#keys > *")].map((e) => (e.tagName === "INPUT" ? "text" : e.textContent)));

// Waits for the strip to offer these keys, which the suite's screen change brings.
async function offered(page, labels) {
  await until(async () => JSON.stringify(await stripLabels(page)) === JSON.stringify(labels),
              `the strip offering ${labels.join(" ")}`, 15000).catch(async (error) => {
    throw new Error(`${error.message}; it offers ${(await stripLabels(page)).join(" ")}`);
  });
}

// Every key the screen's legend names is on the strip. The legend is read
// off the canvas (its rows `from` to `to` where a panel stands over a
// screen whose legend it covers only in part) once it shows at least the
// keys `anchors`, so that the reading is known to work and the screen to be drawn.
async function legendOnStrip(page, anchors, { textMode = false, paper = 0, from = 1, to = 25 } = {}) {
  let shown = new Set();
  await until(async () => {
    shown = legendKeys(screenRows(await readScreen(page), { textMode, paper }).slice(from - 1, to));
    return anchors.every((key) => shown.has(key));
  }, `a legend naming ${anchors.join(" ")}`).catch((error) => {
    throw new Error(`${error.message}; it names ${[...shown].join(" ")}`);
  });
  const labels = await stripLabels(page);
  assert.deepEqual([...shown].filter((key) => !labels.includes(key)), [],
                   `keys of the legend missing from the strip, which offers ${labels.join(" ")}`);
}

const tap = (page, label) => page.locator("#keys button", { hasText: new RegExp(`^${escapeRegExp(label)}$`) }).tap();
const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const textAt = async (page, row, column, length) => screenText(await readScreen(page), row, column, length);
const rect = (page, selector) => page.locator(selector).boundingBox();

const menuKeys = ["→", "Enter", "s", "Esc"];
const clockKeys = ["f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "w", "+", "−", "s", "Enter", "Esc"];
const panelKeys = ["↓", "f7", "f8", "f9", "Enter", "Esc"];
// The quiz's panel has no f7: the time is not heard there.
const quizPanelKeys = ["↓", "f8", "f9", "Enter", "Esc"];
const calendarKeys = ["f1", "f2", "f4", "f5", "f6", "f7", "f8", "f9", "+", "−", "Esc"];
// f8 is Mesurio's game, in the menu and in a table.
const mesurioKeys = ["↑", "↓", "PgUp", "PgDn", "Enter", "f1", "f2", "f7", "f8", "f10", "Esc"];
const mesurioLegend = [["f1", "f2", "f7", "f8", "f10", "PgUp", "PgDn"], { textMode: true, paper: 0xaa0000 }];

// German number words for the hours of a 12-hour clock face.
const hourWords = ["null", "ein", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn", "elf", "zwölf"];

// The letters the quiz expects for a full hour on the 12-hour clock, "Es ist"
// given and blanks skipped: the hour, "Uhr", and the colloquial hour, "Uhr".
function fullHourAnswer(hour) {
  const official = hourWords[hour];
  const colloquial = hour === 0 ? "zwölf" : hourWords[hour];
  return `${official}Uhr${colloquial}Uhr`;
}

// Sends text as the device keyboard does: input into the focused field, no key
// events; the letters it may lack come from the strip's own keys.
async function typeOnDevice(page, text) {
  for (const letter of text) {
    if ("äöüß".includes(letter)) await tap(page, letter);
    else await page.keyboard.insertText(letter);
  }
}

for (const device of Object.keys(devices)) {
  test(`on a ${device} the strip alone runs every program and both games`, withinTime, async (t) => {
    const { page } = await openOnTouchScreen(t, device);
    await offered(page, menuKeys);
    await legendOnStrip(page, ["→", "Enter", "s", "Esc"]);

    // Finger-sized keys under the picture, which is 4:3 and stays where it is.
    const canvas = await rect(page, "#screen");
    const strip = await rect(page, "#keys");
    assert.ok(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.01, `canvas ${canvas.width}x${canvas.height}`);
    assert.ok(strip.y >= canvas.y + canvas.height - 0.5, "the strip is below the picture");
    const keySizes = await page.evaluate(() => [...document.querySelectorAll("#keys button")].map((b) => [b.offsetWidth, b.offsetHeight]));
    assert.ok(keySizes.every(([w, h]) => w >= 44 && h >= 44), `key sizes ${JSON.stringify(keySizes)}`);
    const stays = async (where) => assert.deepEqual(await rect(page, "#screen"), canvas, `the picture moved at ${where}`);

    // The clock, its help, and back.
    await tap(page, "Enter");
    await offered(page, clockKeys);
    await until(async () => (await textAt(page, 5, 58, 9)) === "Tickolino", "the clock's banner");
    await legendOnStrip(page, ["f1", "f7", "f9", "f10", "Esc", "Enter"]);
    await stays("the clock");
    // f9 names the Sprechweise beside "oder"; three taps go round to the textbook's.
    await tap(page, "f9");
    await until(async () => (await textAt(page, 12, 61, 8)) === "(Alltag)", "the everyday form named");
    await tap(page, "f9");
    await tap(page, "f9");
    await until(async () => (await textAt(page, 12, 61, 8)).trim() === "", "the textbook's form again");
    await tap(page, "f1");
    await offered(page, ["PgUp", "PgDn", "Esc"]);
    await tap(page, "PgDn");
    await tap(page, "Esc");
    await offered(page, clockKeys);

    // Stell die Uhr!: whole hours on the 12-hour clock, one question answered.
    await tap(page, "f8");
    await offered(page, panelKeys);
    await legendOnStrip(page, ["f7", "Enter"]);
    for (const label of ["↓", "Enter", "↓", "Enter"]) await tap(page, label);
    await offered(page, ["f4", "f5", "f6", "f7", "+", "−", "Enter", "Esc"]);
    await legendOnStrip(page, ["f4", "f5", "f6", "f7", "Esc", "Enter"]);
    await stays("the game");
    await until(async () => (await textAt(page, 7, 2, 10)) === "Frage:  1 ", "the first question");
    await tap(page, "f4");
    await tap(page, "Enter");
    // Wrong, the game waits for a key, which only ends a wait that has begun:
    // one tap once the line is up. Right, the next question follows the cuckoo.
    const next = await until(async () => {
      if ((await textAt(page, 25, 2, 28)) === "Drück auf eine Taste, bitte!".replace("ü", "?")) return "waiting";
      return (await textAt(page, 7, 2, 10)) === "Frage:  2 " && "asked";
    }, "the answer judged");
    if (next === "waiting") await tap(page, "Enter");
    await until(async () => (await textAt(page, 7, 2, 10)) === "Frage:  2 ", "the second question");
    await tap(page, "Esc");
    await offered(page, ["f1", "f9", "Enter"]);
    await tap(page, "Enter");
    await offered(page, clockKeys);

    // The quiz, typed: the device keyboard comes up on its own text field.
    await tap(page, "f10");
    await offered(page, quizPanelKeys);
    for (const label of ["↓", "Enter", "↓", "Enter", "↓", "Enter"]) await tap(page, label);
    await offered(page, ["text", "ä", "ö", "ü", "ß", "f7", "f10", "Esc"]);
    await legendOnStrip(page, ["f7", "f10", "Esc"]);
    assert.equal(await page.evaluate(() => document.activeElement === document.querySelector("#keys input")), true,
                 "the text field has the focus");
    // The question's digits, read once its answer fields are there (the
    // clock screen's own digits may stand there until then, at a full hour
    // in the same form).
    const digits = await until(async () => {
      const screen = await readScreen(page);
      return screenText(screen, 8, 56, 8) === "Es ist *" && /^ (\d+)\.00 *$/.exec(screenText(screen, 2, 62, 7));
    }, "the time as digits");
    const hour = Number(digits[1]) % 12 === 0 && Number(digits[1]) > 0 ? 12 : Number(digits[1]) % 12;
    await typeOnDevice(page, fullHourAnswer(hour));
    // Every letter right: the score box counts one right answer.
    await until(async () => (await textAt(page, 21, 10, 2)) === " 1", "a right answer in the score box");
    await stays("the quiz");
    await tap(page, "Esc");
    await offered(page, ["f1", "f9", "Enter"]);
    await tap(page, "Enter");
    await offered(page, clockKeys);
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true, "the field gave up the focus");

    // The quiz with the word list offers its keys; ESC at once shows no card.
    // The panel comes with the last quiz's choices marked (whole hours, the
    // 12-hour clock, typing): Enter keeps the first two, ↓ turns typing to choosing.
    await tap(page, "f10");
    await offered(page, quizPanelKeys);
    for (const label of ["Enter", "Enter", "↓", "Enter"]) await tap(page, label);
    await until(async () => (await page.evaluate(() => document.activeElement === document.body)), "no text field");
    await tap(page, "Esc");
    await offered(page, clockKeys);
    await tap(page, "Esc");
    await offered(page, menuKeys);

    // The calendar: the title, the sheet, a date entered, the game started and left, and back.
    await tap(page, "→");
    await tap(page, "Enter");
    await offered(page, calendarKeys);
    await stays("the calendar");
    await until(async () => (await textAt(page, 1, 1, 8)) === "f1 Hilfe", "the calendar's legend");
    await legendOnStrip(page, ["f1", "f2", "f4", "f5", "f6", "f7"]);
    await tap(page, "f2");
    await offered(page, ["↑", "↓", "PgUp", "PgDn", "Enter", "Esc"]);
    for (const label of ["Enter", "Enter", "Enter"]) await tap(page, label);
    await offered(page, calendarKeys);
    // Finde den Tag!: its panel, a question, and out before an answer (no card).
    await tap(page, "f8");
    await offered(page, ["f7", "f5", "f6", "f8", "Enter", "Esc"]);
    await legendOnStrip(page, ["f7", "f5", "f6", "f8", "Enter", "Esc"], { from: 8, to: 16 });
    await tap(page, "Enter");
    await offered(page, ["←", "→", "↑", "↓", "Enter", "f7", "Esc"]);
    await legendOnStrip(page, ["←", "→", "↑", "↓", "Enter", "f7", "Esc"]);
    await tap(page, "Esc");
    await offered(page, calendarKeys);
    await tap(page, "Esc");
    await offered(page, menuKeys);

    // Mesurio, one on from the calendar the cross stayed on: a table paged
    // down, then out to the menu.
    await tap(page, "→");
    await tap(page, "Enter");
    await offered(page, mesurioKeys);
    await until(async () => textModeText(await readScreen(page), 2, 1, 40, 0xaa0000).includes("Mesurio"), "Mesurio's heading");
    await legendOnStrip(page, ...mesurioLegend);
    await stays("Mesurio");
    await tap(page, "Enter");
    await offered(page, mesurioKeys);
    await legendOnStrip(page, ...mesurioLegend);
    await tap(page, "PgDn");
    await tap(page, "Esc");
    await offered(page, mesurioKeys);
    await tap(page, "Esc");
    await offered(page, menuKeys);
    await stays("the menu again");
  });
}

test("the strip shows and hides with its button and leaves a keyboard's keys alone", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  assert.equal(await page.locator("#keys").isVisible(), false, "no strip without a touch screen");
  await page.getByRole("button", { name: "Keys" }).click();
  await offered(page, menuKeys);
  // A click on a strip key sends it once and leaves the focus where it was,
  // so Enter from the keyboard goes to the suite and clicks nothing.
  await page.locator("#keys button", { hasText: "→" }).click();
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  await page.keyboard.press("Enter");
  await offered(page, calendarKeys);
  await page.getByRole("button", { name: "Keys" }).click();
  assert.equal(await page.locator("#keys").isVisible(), false);
});

test("once loaded, the suite starts with the network cut and can be installed", withinTime, async (t) => {
  const { context, page } = await openOnTouchScreen(t, "phone");
  const registration = await until(() => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r?.active?.state === "activated" && navigator.serviceWorker.controller !== null && { scope: r.scope };
  }), "the service worker in charge");
  assert.equal(registration.scope, server.url);
  const cached = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => !name.startsWith("quendolin-voice-"));
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname).sort() };
  });
  assert.equal(cached.names.length, 1);
  assert.match(cached.names[0], /^quendolin-[0-9a-f]{16}$/);
  assert.deepEqual(cached.files, ["/", "/icon-192.png", "/icon-512.png", "/icon-maskable-512.png", "/keys-strip.js",
                                  "/manifest.webmanifest", "/page.css", "/page.js", "/platform.js", "/quendolin.js",
                                  "/quendolin.wasm"]);

  // The browser's own checks for a page that can go on a home screen.
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.name, "Quendolin");
  assert.equal(new URL(parsed.id, server.url).href, server.url, "the app's id is its folder");
  assert.equal(parsed.display, "standalone");
  assert.ok(parsed.theme_color);
  // Test contexts are incognito, which alone keeps the browser from offering to install.
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito"), []);
  // The maskable icon is opaque, and all it shows lies within the circle of
  // 80 % of its width that every mask keeps.
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    const size = image.naturalWidth;
    const drawn = new OffscreenCanvas(size, image.naturalHeight).getContext("2d");
    drawn.drawImage(image, 0, 0);
    const data = drawn.getImageData(0, 0, size, image.naturalHeight).data;
    let transparent = 0, outside = 0;
    for (let y = 0; y < image.naturalHeight; ++y) {
      for (let x = 0; x < size; ++x) {
        const i = 4 * (y * size + x);
        if (data[i + 3] < 255) ++transparent;
        const beyond = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size;
        if (beyond && [0, 1, 2].some((c) => data[i + c] !== data[c])) ++outside;
      }
    }
    return [icon.purpose, icon.sizes, `${size}x${image.naturalHeight}`, icon.purpose === "maskable" ? [transparent, outside] : null];
  })), parsed.icons);
  assert.deepEqual(icons, [["any", "192x192", "192x192", null], ["any", "512x512", "512x512", null],
                           ["maskable", "512x512", "512x512", [0, 0]]]);

  const servedBefore = server.served.length;
  await context.setOffline(true);
  await page.reload();
  await until(async () => (await framesShown(page)) >= 1, "the first frame offline");
  await until(async () => (await textAt(page, 17, 5, 9)) === "Tickolino", "the menu offline");
  await offered(page, menuKeys);
  assert.deepEqual(server.served.slice(servedBefore), [], "nothing asked of the server");
  await context.setOffline(false);
});

// The page's voice as the page's test watches it: utterances said so far.
const saidCount = (page) => page.evaluate(() => window.quendolinSpeech?.said.length ?? 0);

async function openClockByKeys(page) {
  await until(async () => (await textAt(page, 17, 5, 9)) === "Tickolino", "the menu");
  await page.keyboard.press("Enter");
  await until(async () => (await textAt(page, 5, 58, 9)) === "Tickolino", "the clock's banner");
}

// Two builds installed one after the other, each fetching its files: a loaded
// machine needs longer than the other tests.
test("a new build takes over at once, keeps the voice offline, and its page uses its own files only", { timeout: 360_000 }, async (t) => {
  const dir = await mkdtemp(join(tmpdir(), "quendolin-page-"));
  t.after(() => rm(dir, { recursive: true, force: true }));
  await cp(pageDir, dir, { recursive: true });
  const copy = await servePage(dir);
  t.after(() => copy.close());
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  const page = await context.newPage();
  const cacheState = () => page.evaluate(async () => {
    const names = (await caches.keys()).sort();
    const voiceName = names.find((name) => name.startsWith("quendolin-voice-"));
    const voiceFiles = voiceName ? (await (await caches.open(voiceName)).keys()).length : 0;
    return { names, voiceFiles };
  });

  // Build A: the page kept, and the voice, loaded in the background, kept beside it.
  await page.goto(copy.url);
  await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null), "build A's worker in charge", 90000);
  const first = await until(async () => {
    const state = await cacheState();
    return state.names.length === 2 && state.voiceFiles === 4 && state;
  }, "build A and its voice kept", 90000);
  const [pageCacheA, voiceCache] = first.names;
  await openClockByKeys(page);
  await page.keyboard.press("F7");
  await until(async () => (await saidCount(page)) === 1, "build A speaking", 90000);

  // Build B: another page file, and with it another key; the same voice.
  const worker = await readFile(join(dir, "sw.js"), "utf8");
  const pageCacheB = "quendolin-0123456789abcdef";
  await writeFile(join(dir, "sw.js"), worker.replace(pageCacheA, pageCacheB));
  await writeFile(join(dir, "keys-strip.js"), (await readFile(join(dir, "keys-strip.js"), "utf8")) + "window.buildB = true;\n");
  // The visit after B went up still shows A, and offers B at once.
  await page.reload();
  await until(async () => (await framesShown(page)) >= 1, "the first frame of the visit after the update", 90000);
  await page.getByText("A new version of Quendolin is ready.").waitFor({ timeout: 90000 });
  assert.equal(await page.evaluate(() => window.buildB), undefined, "the visit that found B runs A");

  // Offline, B alone runs, and speaks with the voice kept from A's time.
  const servedBefore = copy.served.length;
  await context.setOffline(true);
  await Promise.all([page.waitForEvent("load"), page.getByRole("button", { name: "Reload" }).click()]);
  await until(async () => (await framesShown(page)) >= 1, "the first frame offline", 90000);
  assert.equal(await page.evaluate(() => window.buildB), true, "B's page");
  const expected = JSON.stringify([pageCacheB, voiceCache].sort());
  await until(async () => JSON.stringify((await cacheState()).names) === expected, "A's files gone, the voice kept", 90000)
    .catch(async (error) => { throw new Error(`${error.message}: ${(await cacheState()).names.join(" ")}`); });
  await openClockByKeys(page);
  await page.keyboard.press("F7");
  await until(async () => (await saidCount(page)) === 1, "build B speaking offline", 90000);
  const voiceKey = voiceCache.slice("quendolin-voice-".length);
  const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((entry) => new URL(entry.name)));
  const voiceLoads = loaded.filter((url) => /(speech|espeak)/.test(url.pathname));
  assert.ok(voiceLoads.length >= 2, "the voice's files were loaded");
  assert.deepEqual(voiceLoads.filter((url) => url.search !== `?v=${voiceKey}`).map((url) => url.href), [],
                   "every file of the voice asked for by its key");
  assert.deepEqual(copy.served.slice(servedBefore).filter((answer) => answer.path !== "/sw.js"), [],
                   "nothing asked of the server");
  // The voice of any other build, or of none, is not handed out.
  const refused = await page.evaluate(() => Promise.all(["speech.js?v=0123456789abcdef", "espeak-ng.js"].map(
    (file) => fetch(file).then((response) => response.status))));
  assert.deepEqual(refused, [404, 404]);
  await context.setOffline(false);
});

test("a composing keyboard's rewrites of a word reach the quiz as the word", withinTime, async (t) => {
  const { context, page } = await openOnTouchScreen(t, "phone");
  await offered(page, menuKeys);
  await tap(page, "Enter");
  await offered(page, clockKeys);
  await tap(page, "f10");
  await offered(page, quizPanelKeys);
  for (const label of ["↓", "Enter", "↓", "Enter", "↓", "Enter"]) await tap(page, label);
  await offered(page, ["text", "ä", "ö", "ü", "ß", "f7", "f10", "Esc"]);
  // What the strip sends the suite, as a text box would take it.
  await page.evaluate(() => {
    window.typed = [];
    window.addEventListener("keydown", (event) => {
      if (!event.isTrusted) window.typed.push(event.key);
    }, true);
  });
  const cdp = await context.newCDPSession(page);
  for (const text of ["d", "dr", "dre", "drei", "dre", "drei"]) {
    await cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await cdp.send("Input.insertText", { text: "drei" });
  const typed = await page.evaluate(() => window.typed);
  const word = typed.reduce((text, key) => (key === "Backspace" ? text.slice(0, -1) : text + key), "");
  assert.equal(word, "drei", `keys sent: ${typed.join(" ")}`);
  assert.equal(await page.locator("#keys input").inputValue(), "", "the field is empty for the next word");
});
