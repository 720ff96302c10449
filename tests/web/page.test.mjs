// SPDX-License-Identifier: GPL-3.0-or-later
// The suite's web page in Debian's chromium: the menu on the canvas, keys
// that reach the suite and not the browser, a program and back, sound after
// the first key, the German voice, the picture at any size, what a screen
// reader finds, and the end of the suite.
import { cp, mkdtemp, readFile, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { framesShown, launchBrowser, leaveSetTheClock, pageDir, pagePolicy, readScreen, repository, screenRows, screenText,
         servePage, textModeText, until, withinTime } from "./support.mjs";

const yellow = 0xffff55;
// A pixel on the selection cross of each box (program 1-3) when it is selected.
const crossPixels = [null, [45, 190], [535, 90], [535, 230]];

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

// A page of the suite; fails the test on a script error, a request that
// leaves the page's own folder or anything the page's policy forbids.
async function openSuite(t, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...options });
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(server.url) && !url.startsWith("data:")) problems.push(`request outside the page: ${url}`);
  });
  page.on("console", (message) => {
    if (/Content.Security.Policy|Refused to/i.test(message.text())) problems.push(`policy: ${message.text()}`);
  });
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      window.policyViolations.push(`${event.violatedDirective}: ${event.blockedURI}`);
    });
  });
  t.after(async () => {
    if (!page.isClosed()) problems.push(...(await page.evaluate(() => window.policyViolations).catch(() => [])));
    assert.deepEqual(problems, []);
  });
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  return page;
}

test("the page states its content security policy", withinTime, async () => {
  assert.equal(pagePolicy(), "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; " +
               "connect-src 'self'; style-src 'self'; manifest-src 'self'; img-src 'self' data:");
});

// What the first frame needs comes at once, each file once (the wasm
// compiled as it streams in), and nothing else before it; a server that
// sends the wasm as application/octet-stream still gets the suite started.
test("the first frame waits only for the page's own files, each asked for once", withinTime, async (t) => {
  const firstFiles = ["/", "/page.css", "/platform.js", "/page.js", "/keys-strip.js", "/quendolin.js", "/quendolin.wasm"];
  const compiles = () => {
    window.compiledBy = [];
    for (const name of ["instantiateStreaming", "instantiate"]) {
      const original = WebAssembly[name];
      WebAssembly[name] = function (...args) {
        window.compiledBy.push(name);
        return original.apply(this, args);
      };
    }
  };
  const servedBefore = server.served.length;
  const context = await browser.newContext({ serviceWorkers: "block" });
  t.after(() => context.close());
  await context.addInitScript(compiles);
  const page = await context.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  const beforeFrame = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((entry) => entry.startTime < window.quendolinFirstFrameMs).map((entry) => new URL(entry.name).pathname));
  assert.deepEqual(["/", ...beforeFrame].sort(), [...firstFiles].sort());
  const asked = server.served.slice(servedBefore).map((answer) => answer.path);
  for (const path of firstFiles) assert.equal(asked.filter((p) => p === path).length, 1, `${path} asked for once`);
  assert.deepEqual(await page.evaluate(() => window.compiledBy), ["instantiateStreaming"]);

  const plain = await browser.newContext({ serviceWorkers: "block" });
  t.after(() => plain.close());
  await plain.addInitScript(compiles);
  const wasm = await readFile(join(pageDir, "quendolin.wasm"));
  await plain.route("**/quendolin.wasm", (route) => route.fulfill({ body: wasm, contentType: "application/octet-stream" }));
  const plainPage = await plain.newPage();
  await plainPage.goto(server.url);
  await until(async () => (await framesShown(plainPage)) >= 1, "the first frame from an octet-stream wasm");
  assert.deepEqual(await plainPage.evaluate(() => window.compiledBy), ["instantiateStreaming", "instantiate"]);
});

// Playwright types letters beyond US English as text without a key event,
// so those come as the key events a German keyboard sends.
async function pressKey(page, cdp, key) {
  if (/^[\x20-\x7e]$|^[A-Z]|\+/.test(key)) return page.keyboard.press(key);
  for (const type of ["keyDown", "keyUp"]) {
    await cdp.send("Input.dispatchKeyEvent", { type, key, code: "Quote", text: type === "keyDown" ? key : undefined });
  }
}

async function selectedProgram(page) {
  const screen = await readScreen(page);
  const selected = [1, 2, 3].filter((p) => screen.at(...crossPixels[p]) === yellow);
  return selected.length === 1 ? selected[0] : 0;
}

async function menuShown(page) {
  const screen = await readScreen(page);
  return (
    screenText(screen, 17, 5, 9) === "Tickolino" &&
    screenText(screen, 4, 66, 8) === "Monavero" &&
    screenText(screen, 14, 66, 7) === "Mesurio"
  );
}

test("the menu answers keys on the canvas, runs a program and comes back with sound", withinTime, async (t) => {
  const page = await openSuite(t);
  t.diagnostic(`first frame ${(await page.evaluate(() => window.quendolinFirstFrameMs)).toFixed(0)} ms after navigation`);

  const screen = await readScreen(page);
  assert.equal(screenText(screen, 17, 5, 9), "Tickolino");
  assert.equal(screenText(screen, 4, 66, 8), "Monavero");
  assert.equal(screenText(screen, 14, 66, 7), "Mesurio");
  assert.equal(screenText(screen, 23, 32, 13), "(version 1.0)");
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");

  // Keys the browser would act on (F5 reloads, F1 opens help, F10 and Alt
  // open menus...): each moves the selection, and the browser's default action
  // is cancelled before the page's later listeners see it.
  await page.evaluate(() => {
    window.keysSeen = [];
    window.keysLetGo = [];
    window.addEventListener("keydown", (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
    window.addEventListener("keyup", (event) => window.keysLetGo.push([event.key, event.defaultPrevented]));
  });
  const steps = [
    ["F1", 2], ["F5", 3], ["F10", 1], ["ArrowDown", 2], ["PageUp", 3], ["PageDown", 1], ["Alt+a", 2], ["ä", 3],
  ];
  const cdp = await page.context().newCDPSession(page);
  for (const [key, program] of steps) {
    await pressKey(page, cdp, key);
    await until(async () => (await selectedProgram(page)) === program, `${key} moving the cross to ${program}`, 15000);
  }
  const seen = await page.evaluate(() => window.keysSeen);
  assert.deepEqual(seen.filter(([key]) => key !== "Alt"), [
    ["F1", true], ["F5", true], ["F10", true], ["ArrowDown", true], ["PageUp", true], ["PageDown", true],
    ["a", true], ["ä", true],
  ]);
  // Alt and F10 let go alone open a browser's menu bar (Firefox's), which
  // then takes the keys: the page keeps their key-up from the browser.
  await page.keyboard.press("Alt");
  const letGo = await page.evaluate(() => window.keysLetGo);
  assert.deepEqual(letGo.filter(([key]) => key === "Alt" || key === "F10"), [["F10", true], ["Alt", true], ["Alt", true]]);
  // The keys let the page play; in the silence after them the audio
  // context sleeps, and the next tone wakes it.
  assert.equal(await page.evaluate(() => Module.quendolinHost.audio.unlocked), true);
  await until(async () => (await page.evaluate(() => Module.quendolinHost.audio.context.state)) === "suspended",
              "the audio context asleep after a second of silence", 4000);

  // Enter starts the conversion tables, in the text mode, until Esc; the
  // menu is then built afresh: the cross on the tables left, the cuckoo calling.
  const playedBefore = await page.evaluate(() => Module.quendolinHost.played.length);
  await page.keyboard.press("Enter");
  await until(async () => textModeText(await readScreen(page), 2, 1, 40, 0xaa0000).includes("Mesurio"),
              "the conversion tables' heading");
  await page.keyboard.press("Escape");
  await until(() => menuShown(page), "the menu again");
  await until(async () => (await selectedProgram(page)) === 3, "the cross back on the tables");
  const cuckoo = await until(async () => {
    const played = await page.evaluate((n) => Module.quendolinHost.played.slice(n), playedBefore);
    return played.some((tone) => tone.hz === 880) && played;
  }, "the cuckoo's call");
  // Two staccato quarter notes at tempo 240, back to back on the audio clock.
  const [first, second] = cuckoo.slice(-2);
  assert.deepEqual([first.hz, second.hz], [1175, 880]);
  assert.ok(Math.abs(first.seconds - 0.1875) < 1e-9, `the first note sounds ${first.seconds} s`);
  assert.ok(Math.abs(second.when - first.when - 0.25) < 1e-9, `the second note starts ${second.when - first.when} s later`);
  assert.equal(await page.evaluate(() => Module.quendolinHost.audio.context.state), "running");
});

test("Esc in the menu ends the suite and the page offers to start again", withinTime, async (t) => {
  const page = await openSuite(t);
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  await page.keyboard.press("Escape");
  await page.getByText("The suite has ended.").waitFor({ timeout: 30000 });
  const screen = await readScreen(page);
  assert.equal(screenText(screen, 17, 5, 9), "         ", "the picture is gone");

  await page.getByRole("button", { name: "Start again" }).click();
  await until(async () => (await framesShown(page)) >= 1 && menuShown(page), "the menu after starting again");
  assert.equal(await page.getByText("The suite has ended.").isVisible(), false);
});

test("the button and Alt+Enter switch full screen, Alt+Enter reaching only the page", withinTime, async (t) => {
  const page = await openSuite(t);
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  await page.keyboard.press(" ");
  await until(async () => (await selectedProgram(page)) === 2, "the cross on the calendar");
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  await page.getByRole("button", { name: "Full screen" }).click();
  await until(async () => (await fullScreen()) === "stage", "full screen from the button");
  await page.keyboard.press("Alt+Enter");
  await until(async () => (await fullScreen()) === null, "full screen left with Alt+Enter");
  await page.keyboard.press("Alt+Enter");
  await until(async () => (await fullScreen()) === "stage", "full screen again with Alt+Enter");
  // An Enter reaching the suite would have started the calendar.
  await new Promise((done) => setTimeout(done, 500));
  assert.equal(await menuShown(page), true);
  assert.equal(await selectedProgram(page), 2);
});

test("the idle menu leaves the processor alone", withinTime, async (t) => {
  const page = await openSuite(t);
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const framesBefore = await framesShown(page);
  const start = await busy();
  await new Promise((done) => setTimeout(done, 3000));
  const share = ((await busy()) - start) / 3;
  t.diagnostic(`page's main thread busy ${(100 * share).toFixed(1)} % while the menu is idle`);
  // A busy loop would keep it near 100 %; the pendulum alone needs a few.
  assert.ok(share < 0.25, `main thread busy ${(100 * share).toFixed(1)} % of the time`);
  assert.ok((await framesShown(page)) - framesBefore >= 8, "the pendulum keeps swinging");
});

test("the idle menu's pendulum keeps its quarter seconds with one sleep a step and a key is answered at once", withinTime, async (t) => {
  const page = await openSuite(t);
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  await page.evaluate(() => {
    window.frameTimes = [];
    const shown = Module.onFrame;
    Module.onFrame = (count) => {
      window.frameTimes.push(performance.now());
      shown(count);
    };
    // When the key went down (the suite's own listener may well run first).
    window.addEventListener("keydown", (event) => (window.keyTime = event.timeStamp), true);
  });
  const sleepsBefore = await page.evaluate(() => Module.quendolinHost.sleeps);
  await new Promise((done) => setTimeout(done, 4000));
  const { times, sleeps } = await page.evaluate(() => ({ times: window.frameTimes, sleeps: Module.quendolinHost.sleeps }));
  const steps = times.slice(1).map((time, i) => time - times[i]);
  t.diagnostic(`pendulum steps ${steps.map((ms) => ms.toFixed(0)).join(" ")} ms; ${sleeps - sleepsBefore} sleeps`);
  assert.ok(steps.length >= 12, `${steps.length} steps in 4 s`);
  const sorted = [...steps].sort((a, b) => a - b);
  assert.ok(Math.abs(sorted[sorted.length >> 1] - 250) <= 10, `median step ${sorted[sorted.length >> 1]} ms`);
  assert.ok(steps.filter((ms) => Math.abs(ms - 250) > 20).length <= steps.length / 10, "steps off their quarter seconds");
  // One sleep from step to step: a poll after the drawing, or a wakeup
  // short of its deadline, would add a second.
  assert.ok((sleeps - sleepsBefore) / steps.length <= 1.25, `${sleeps - sleepsBefore} sleeps for ${steps.length} steps`);

  // Space in the middle of the long sleep to the next step moves the cross
  // within a frame. (The first key of a page takes the browser a while to
  // route to it: a first Space moves the cross to the calendar.)
  await page.keyboard.press(" ");
  await until(async () => (await selectedProgram(page)) === 2, "the cross on the calendar");
  await page.evaluate(() => new Promise((done) => {
    const shown = Module.onFrame;
    Module.onFrame = (count) => {
      Module.onFrame = shown;
      shown(count);
      setTimeout(done, 100);
    };
  }));
  await page.keyboard.press(" ");
  await until(async () => (await selectedProgram(page)) === 3, "the cross on the conversion tables");
  const answer = await page.evaluate(() => window.frameTimes.find((time) => time >= window.keyTime) - window.keyTime);
  t.diagnostic(`the key shown ${answer.toFixed(1)} ms after it went down`);
  assert.ok(answer < 1000 / 60, `the key shown ${answer.toFixed(1)} ms after it went down`);
});

test("the page shows the suite's picture pixel for pixel, scaled", withinTime, async (t) => {
  const page = await openSuite(t);
  for (const key of [null, "Enter"]) {
    if (key) await page.keyboard.press(key);
    await new Promise((done) => setTimeout(done, 1500));
    // A screenshot between two of the pendulum's steps, so that the canvas
    // still holds what it shows.
    // On a busy machine the clock screen may still be on its way: a shot
    // with little lit is taken again a little later.
    let compared = null;
    let last = null;
    for (let attempt = 0; attempt < 40 && !compared; ++attempt) {
      if (attempt > 0) await new Promise((done) => setTimeout(done, 250));
      const frames = await framesShown(page);
      const shot = await page.screenshot({ clip: await page.locator("#screen").boundingBox() });
      compared = await page.evaluate(async ({ png, frames }) => {
        if (Module.quendolinHost.frames !== frames) return null;
        const image = new Image();
        image.src = "data:image/png;base64," + png;
        await image.decode();
        const drawn = new OffscreenCanvas(image.width, image.height).getContext("2d");
        drawn.drawImage(image, 0, 0);
        const shown = drawn.getImageData(0, 0, image.width, image.height).data;
        const canvas = document.getElementById("screen");
        const picture = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const rgb = (data, i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        // Each pixel shown is the picture's pixel under it, or one beside
        // it where the scaling rounds the other way.
        let wrong = 0;
        let lit = 0;
        for (let y = 0; y < image.height; ++y) {
          for (let x = 0; x < image.width; ++x) {
            const colour = rgb(shown, 4 * (y * image.width + x));
            if (colour !== 0) ++lit;
            const fx = (x + 0.5) * canvas.width / image.width;
            const fy = (y + 0.5) * canvas.height / image.height;
            let found = false;
            for (const px of [Math.floor(fx - 0.5), Math.floor(fx), Math.floor(fx + 0.5)]) {
              for (const py of [Math.floor(fy - 0.5), Math.floor(fy), Math.floor(fy + 0.5)]) {
                if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height &&
                    rgb(picture, 4 * (py * canvas.width + px)) === colour) found = true;
              }
            }
            if (!found) ++wrong;
          }
        }
        return { wrong, lit, pixels: image.width * image.height };
      }, { png: shot.toString("base64"), frames });
      if (compared) last = compared;
      // A shot the compositor had not yet brought up to the canvas's newest
      // step (a busy machine) is taken again too; every shot wrong fails.
      if (compared && (compared.lit <= compared.pixels / 10 || compared.wrong > 0)) compared = null;
    }
    compared = compared ?? last;
    assert.ok(compared, "a screenshot between two steps");
    t.diagnostic(`${key ?? "menu"}: ${compared.lit} of ${compared.pixels} pixels lit, ${compared.wrong} wrong`);
    assert.ok(compared.lit > compared.pixels / 10, "the picture is on the screen");
    assert.equal(compared.wrong, 0);
  }
});

const voiceFiles = ["/speech.js", "/speech-worker.js", "/espeak-ng.js", "/espeak-ng.data"];

// Watches the page's voice: the states of its note, and the loudest sample
// that has passed its output since the last look (an AnalyserNode on it).
function watchVoice(page) {
  return page.evaluate(() => {
    const watch = { notes: [], peak: 0 };
    window.voiceWatch = watch;
    new MutationObserver(() => {
      const note = document.getElementById("speech-note");
      const state = note && (note.hidden ? "hidden" : note.textContent);
      // (A note that was never shown is not one.)
      if (state && watch.notes.at(-1) !== state && (state !== "hidden" || watch.notes.length)) watch.notes.push(state);
    }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    const samples = new Float32Array(2048);
    const poll = setInterval(() => {
      const output = window.quendolinSpeech?.output();
      if (!output) return;
      if (!watch.analyser) {
        watch.analyser = output.context.createAnalyser();
        watch.analyser.fftSize = samples.length;
        output.connect(watch.analyser);
      }
      watch.analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) watch.peak = Math.max(watch.peak, Math.abs(sample));
    }, 10);
    window.addEventListener("pagehide", () => clearInterval(poll));
  });
}

const voiceState = (page) => page.evaluate(() => ({
  notes: window.voiceWatch.notes,
  peak: window.voiceWatch.peak,
  said: window.quendolinSpeech?.said ?? [],
}));

async function openClock(page) {
  await page.evaluate(() => {
    const shown = Module.onScreen;
    Module.onScreen = (name) => {
      window.screenInView = name;
      shown?.(name);
    };
  });
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "clockScreen"), "the clock");
}

test("the voice loads in the background, so F7 ten seconds in speaks at once, and is kept for offline", withinTime, async (t) => {
  const servedBefore = server.served.length;
  const page = await openSuite(t);
  const asked = () => server.served.slice(servedBefore).map((answer) => answer.path);
  assert.deepEqual(asked().filter((path) => voiceFiles.includes(path)), [], "no voice before the first frame");
  await watchVoice(page);
  await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null), "the service worker in charge");
  await openClock(page);
  await page.evaluate(() => window.addEventListener("keydown", (event) => (window.keyTime = event.timeStamp), true));
  await page.waitForTimeout(Math.max(0, 10000 - (await page.evaluate(() => performance.now()))));

  await page.keyboard.press("F7");
  const first = await until(async () => {
    const state = await voiceState(page);
    return state.said.length === 1 && state.peak > 0.05 && state;
  }, "the first sentence sounding", 20000);
  assert.deepEqual(first.notes, [], "no note: the voice was ready");
  const answerMs = first.said[0].soundsMs - (await page.evaluate(() => window.keyTime));
  t.diagnostic(`F7 ten seconds after opening sounds ${answerMs.toFixed(0)} ms after the key went down`);
  assert.ok(answerMs < 100, `the first sentence sounds ${answerMs.toFixed(0)} ms after F7`);
  // The clock at this moment says two sentences, the official and the colloquial time.
  assert.match(first.said[0].text, /^Es ist \p{L}+ Uhr[\p{L} ]*(, oder: [\p{L} ]+)?\.$/u);
  assert.ok(first.said[0].seconds > 1 && first.said[0].seconds < 8, `${first.said[0].seconds} s of speech`);
  assert.deepEqual(asked().filter((path) => voiceFiles.includes(path)).sort(), [...voiceFiles].sort());
  t.diagnostic(`"${first.said[0].text}": ${first.said[0].seconds.toFixed(2)} s of speech made in ` +
               `${first.said[0].synthesisMs.toFixed(0)} ms, its first samples after ${first.said[0].firstSampleMs.toFixed(0)} ms`);

  // The calendar's question and answer take some five seconds: the audio
  // context, which sleeps in silences, stays awake while they sound, and Esc
  // leaving the calendar silences them in the middle.
  await page.keyboard.press("Escape");
  await until(async () => (await selectedProgram(page)) === 1, "the cross back on the clock");
  await page.keyboard.press(" ");
  await until(async () => (await selectedProgram(page)) === 2, "the cross on the calendar");
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "calendar"), "the calendar");
  await page.keyboard.press("F7");
  const calendar = await until(async () => {
    const state = await voiceState(page);
    return state.said.length === 2 && state.said[1];
  }, "the calendar's sentences");
  // The voice gets the words it mispronounces respelt: "Wie vielte", and the
  // year's "tausend" said apart from the rest of the number.
  assert.match(calendar.text, /^Der Wie vielte ist heute\? Heute ist \p{L}+, der \p{L}+ \p{L}+ [\p{L} -]+\. Am \p{L}+, dem \p{L}+ \p{L}+ [\p{L} -]+\.$/u);
  assert.ok(calendar.seconds > 3, `${calendar.seconds} s of speech`);
  const peakOver = async (milliseconds) => {
    await page.evaluate(() => { window.voiceWatch.peak = 0; });
    await new Promise((done) => setTimeout(done, milliseconds));
    return (await voiceState(page)).peak;
  };
  await new Promise((done) => setTimeout(done, 2000));
  assert.equal(await page.evaluate(() => Module.quendolinHost.audio.context.state), "running");
  assert.ok((await peakOver(300)) > 0.01, "still speaking two seconds in");
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "mainMenu"), "the menu");
  await new Promise((done) => setTimeout(done, 100));
  assert.equal(await peakOver(600), 0, "silence after Esc");

  // The service worker kept the voice as it was loaded: it speaks with the network cut.
  const kept = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys()).find((name) => name.startsWith("quendolin-voice-")));
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  for (const file of voiceFiles) assert.ok(kept.includes(file), `${file} kept`);
  const servedOnline = server.served.length;
  await page.context().setOffline(true);
  await page.reload();
  await until(async () => (await framesShown(page)) >= 1, "the first frame offline");
  await openClock(page);
  await watchVoice(page);
  await page.keyboard.press("F7");
  await until(async () => {
    const state = await voiceState(page);
    return state.said.length === 1 && state.peak > 0.05;
  }, "the sentence offline", 20000);
  // (The browser may still ask after sw.js: it looks for a new build on each visit.)
  assert.deepEqual(server.served.slice(servedOnline).filter((answer) => answer.path !== "/sw.js"), [],
                   "nothing asked of the server");
});

test("where the browser asks to save data the voice waits for F7, and a note tells meanwhile", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  await context.addInitScript(() => Object.defineProperty(navigator, "connection", { value: { saveData: true } }));
  const page = await context.newPage();
  const servedBefore = server.served.length;
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await watchVoice(page);
  await openClock(page);
  await page.waitForTimeout(6000);
  const asked = () => server.served.slice(servedBefore).map((answer) => answer.path).filter((path) => voiceFiles.includes(path));
  assert.deepEqual(asked(), [], "no voice before it is asked for");
  await page.keyboard.press("F7");
  const first = await until(async () => {
    const state = await voiceState(page);
    return state.said.length === 1 && state.peak > 0.05 && state;
  }, "the first sentence sounding");
  assert.deepEqual(first.notes, ["Loading the German voice\u2026", "hidden"]);
  assert.deepEqual(asked().sort(), [...voiceFiles].sort());
});

test("a voice that cannot be loaded is said to be missing, and the suite goes on", withinTime, async (t) => {
  const dir = await mkdtemp(join(tmpdir(), "quendolin-page-"));
  t.after(() => rm(dir, { recursive: true, force: true }));
  await cp(pageDir, dir, { recursive: true });
  await rm(join(dir, "espeak-ng.data"));
  const copy = await servePage(dir);
  t.after(() => copy.close());
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(copy.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await openClock(page);
  await page.keyboard.press("F7");
  await page.getByText("The German voice could not be loaded, so the suite stays silent.").waitFor({ timeout: 30000 });
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "mainMenu"), "the menu");
});

// The shot's pixels as luminance 0-1, row by row, decoded by the browser.
async function shotLuminance(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const drawn = new OffscreenCanvas(image.width, image.height).getContext("2d");
    drawn.drawImage(image, 0, 0);
    const rgba = drawn.getImageData(0, 0, image.width, image.height).data;
    const luminance = [];
    for (let i = 0; i < rgba.length; i += 4) luminance.push((0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2]) / 255);
    return { width: image.width, height: image.height, luminance };
  }, png.toString("base64"));
}

// Reads the cell (row, column, 1-based) of a shot of the whole 640x350
// picture at another size: each candidate glyph of the font is shrunk to
// the shot's pixels by the share of each pixel its ink covers, and the one
// that correlates best with the shot wins.
const fontBytes = await readFile(join(repository, "assets", "font-8x14.bin"));
const candidates = [..."abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"];
function readShotCell(shot, row, column) {
  const sx = shot.width / 640;
  const sy = shot.height / 350;
  const x0 = (column - 1) * 8, y0 = (row - 1) * 14;
  const pixels = [];
  for (let y = Math.floor(y0 * sy); y < Math.ceil((y0 + 14) * sy); ++y) {
    for (let x = Math.floor(x0 * sx); x < Math.ceil((x0 + 8) * sx); ++x) pixels.push([x, y]);
  }
  const overlap = (a0, a1, b0, b1) => Math.max(0, Math.min(a1, b1) - Math.max(a0, b0));
  const template = (code) => pixels.map(([x, y]) => {
    let ink = 0;
    for (let gy = 0; gy < 14; ++gy) {
      const wy = overlap(y / sy, (y + 1) / sy, y0 + gy, y0 + gy + 1);
      if (wy === 0) continue;
      for (let gx = 0; gx < 8; ++gx) {
        if (fontBytes[code * 14 + gy] & (0x80 >> gx)) ink += wy * overlap(x / sx, (x + 1) / sx, x0 + gx, x0 + gx + 1);
      }
    }
    return ink * sx * sy;
  });
  const seen = pixels.map(([x, y]) => shot.luminance[y * shot.width + x]);
  const correlation = (a, b) => {
    const mean = (v) => v.reduce((sum, x) => sum + x, 0) / v.length;
    const ma = mean(a), mb = mean(b);
    let ab = 0, aa = 0, bb = 0;
    for (let i = 0; i < a.length; ++i) {
      ab += (a[i] - ma) * (b[i] - mb);
      aa += (a[i] - ma) ** 2;
      bb += (b[i] - mb) ** 2;
    }
    return aa > 0 && bb > 0 ? ab / Math.sqrt(aa * bb) : 0;
  };
  let best = { letter: "?", score: -2 };
  for (const letter of candidates) {
    const score = correlation(template(letter.charCodeAt(0)), seen);
    if (score > best.score) best = { letter, score };
  }
  return best.letter;
}

test("smaller than the picture, the canvas scales smoothly and its words stay legible", withinTime, async (t) => {
  // 440 CSS pixels at one device pixel each: 0.69 of the picture's width.
  const page = await openSuite(t, { viewport: { width: 442, height: 700 } });
  const canvasBox = await page.locator("#screen").boundingBox();
  assert.equal(canvasBox.width, 440);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).imageRendering), "auto");
  await openClock(page);
  // The clock's sentences, found on the canvas's own picture: the words to read in the shot.
  const words = await until(async () => {
    const rows = screenRows(await readScreen(page));
    const found = [];
    rows.forEach((text, i) => {
      for (const match of text.slice(54).matchAll(/[A-Za-z]{3,}/g)) found.push({ word: match[0], row: i + 1, column: 55 + match.index });
    });
    return found.some(({ word }) => word === "Uhr") && found.some(({ word }) => word === "oder") && found;
  }, "the clock's sentences");
  const read = async () => {
    const shot = await shotLuminance(page, await page.screenshot({ clip: await page.locator("#screen").boundingBox() }));
    return words.map(({ word, row, column }) => [...word].map((_, i) => readShotCell(shot, row, column + i)).join(""));
  };
  const smooth = await read();
  // The same shot with pixels dropped as crisp scaling drops them, for the record.
  await page.evaluate(() => document.getElementById("screen").classList.remove("smooth"));
  await new Promise((done) => setTimeout(done, 200));
  const crisp = await read();
  t.diagnostic(`read at 0.69: ${smooth.join(" ")}; with crisp pixels: ${crisp.join(" ")}`);
  assert.deepEqual(smooth, words.map(({ word }) => word));

  // A phone on its side: the picture takes the whole height, the header's
  // buttons stay, beside it.
  await page.setViewportSize({ width: 667, height: 375 });
  await until(async () => (await page.locator("#screen").boundingBox()).height >= 370, "the picture the phone's height");
  assert.equal(await page.locator("#about").isVisible(), false);
  const picture = await page.locator("#screen").boundingBox();
  for (const name of ["Keys", "Full screen"]) {
    const button = await page.getByRole("button", { name }).boundingBox();
    assert.ok(button.x >= picture.x + picture.width || button.x + button.width <= picture.x, `${name} beside the picture`);
  }
});

const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

test("a screen reader finds the screen's text in German, named keys, the page's buttons and a heading", withinTime, async (t) => {
  // The policy would keep the checker's own script out: this page goes without it.
  const page = await openSuite(t, { bypassCSP: true });
  const region = page.locator("#screen-text");
  const regionText = () => region.evaluate((element) => element.textContent);
  const accessible = async (where) => {
    await page.addScriptTag({ content: axeSource });
    const { violations } = await page.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`), [], `axe on ${where}`);
  };
  assert.equal(await page.locator("#said").getAttribute("aria-live"), "polite");
  assert.equal(await page.getByRole("heading", { level: 1, name: "Quendolin" }).count(), 1);
  await until(async () => {
    const text = await regionText();
    return ["Tickolino", "Monavero", "Mesurio"].every((name) => text.includes(name));
  }, "the menu's names");
  await until(async () => (await selectedProgram(page)) === 1, "the cross on the clock");
  await accessible("the menu");

  // Tab reaches the page's buttons, and Enter on one is the button's alone.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "show-keys");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "full-screen");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Enter");
  await until(() => page.locator("#keys").isVisible(), "the strip shown from the keyboard");
  assert.equal(await menuShown(page), true, "the suite did not take that Enter");

  await openClock(page);
  await until(async () => {
    const text = await regionText();
    return text.includes("f7 = Vorlesen") && /Es ist \p{L}+/u.test(text);
  }, "the clock's legend and sentence");
  assert.equal(await region.getAttribute("lang"), "de");
  for (const name of ["Taste f7: Vorlesen", "Taste f1: Hilfe", "Plus: vor", "Minus: zur\u00fcck", "Taste w: Wann?",
                      "Eingabetaste: Kuckuck"]) {
    await until(() => page.getByRole("button", { name, exact: true }).count(), `a key named "${name}"`);
  }
  await accessible("the clock");

  await page.keyboard.press("F10");
  await until(() => page.evaluate(() => window.screenInView === "gameSettings"), "the quiz's panel");
  for (const key of ["x", "x", "x", "Enter", "x", "Enter", "x", "Enter"]) await page.keyboard.press(key);
  await until(() => page.evaluate(() => window.screenInView === "quizTyping"), "the quiz");
  await until(async () => /Antwort:[\s\S]*ESC = Aufh\u00f6ren/.test(await regionText()), "the quiz's legend");
  await accessible("the quiz");
  // Nothing answered: no report card.
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "clockScreen"), "the clock again");
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "mainMenu"), "the menu");

  await page.keyboard.press(" ");
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "calendar"), "the calendar");
  await until(async () => /f1 Hilfe/.test(await regionText()), "the calendar's legend");
  await accessible("the calendar");
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "mainMenu"), "the menu");

  // Mesurio's tables are in English; the cross stayed on the calendar.
  await page.keyboard.press(" ");
  await page.keyboard.press("Enter");
  await until(() => page.evaluate(() => window.screenInView === "conversionMenu"), "Mesurio");
  await until(async () => /Temperature/.test(await regionText()), "Mesurio's categories");
  assert.equal(await region.getAttribute("lang"), "en");
  assert.equal(await page.getByRole("button", { name: "Pfeil nach oben", exact: true }).count(), 1);
});

const screenLines = (page) => page.evaluate(() => Module.screenLines());

const recordFiles = ["/record.js", "/record-worker.js", "/record-columns.js", "/record-schema.sql", "/sqlite3.js", "/sqlite3.wasm"];
const recordNote = (page) => page.evaluate(() => document.getElementById("record-note")?.textContent ?? null);
const noRecord = "Ohne Aufzeichnung gibt es keinen Fortschritt.";

// From the clock, the panel of "Stell die Uhr!" (level 3, 24 hours; with
// weak, "Üben: Schwächen") and its first question.
async function startSetTheClock(page, { weak = false } = {}) {
  await page.keyboard.press("F8");
  await until(() => page.evaluate(() => window.screenInView === "gameSettings"), "the game's panel");
  if (weak) await page.keyboard.press("F8");
  for (const key of ["x", "x", "x", "Enter", "x", "x", "Enter"]) await page.keyboard.press(key);
  await until(() => page.evaluate(() => window.screenInView === "setTheClockGame"), "the game");
}

// F9 on the game's panel, from the clock: the weakest kind's line, or what
// stands in its place; Esc goes back to the panel.
async function progressLine(page) {
  await page.keyboard.press("F8");
  await until(() => page.evaluate(() => window.screenInView === "gameSettings"), "the game's panel");
  await page.keyboard.press("F9");
  const line = await until(async () => {
    const screen = await readScreen(page);
    if (screenText(screen, 1, 2, 11) !== "Fortschritt") return null;
    if (screenText(screen, 3, 2, noRecord.length) === noRecord) return noRecord;
    return screenText(screen, 5, 54, 25).trimEnd();
  }, "the progress screen");
  await page.keyboard.press("Escape");
  await until(() => page.evaluate(() => window.screenInView === "gameSettings"), "the panel again");
  return line;
}

// The answers the page's record holds, read as the suite reads them, each
// by the names of the record's columns.
const storedAnswers = (page) => page.evaluate(async () => {
  const store = await Module.openRecord();
  if (!store) return null;
  const rows = await store.ask("answers", []);
  const columns = (await import("./record-columns.js")).recordColumns.answers;
  return rows.map((row) => Object.fromEntries(columns.map((column, i) => [column, row[i]])));
});

test("the record loads with the first answer and is kept across a reload and offline", withinTime, async (t) => {
  const page = await openSuite(t);
  const servedBefore = server.served.length;
  const asked = () => server.served.slice(servedBefore).map((answer) => answer.path).filter((path) => recordFiles.includes(path));
  await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null), "the service worker in charge");
  await openClock(page);
  await startSetTheClock(page, { weak: true });
  assert.deepEqual(asked(), [], "no record before the first answer");

  // The hands stand at twelve: the answer "0:00", judged and kept at once,
  // and its kind's box.
  await page.keyboard.press("Enter");
  const rows = await until(async () => (await storedAnswers(page))?.length === 1 && storedAnswers(page), "the answer kept");
  assert.deepEqual([rows[0].game, rows[0].practice, rows[0].answer], ["set-the-clock", "weak", "0:00"]);
  const boxes = await page.evaluate(async () => (await Module.openRecord()).ask("boxes", ["set-the-clock"]));
  const right = rows[0].right === "1";
  // Wrong (all but midnight): box 1, due two questions on; right: box 2, resting four.
  assert.deepEqual(boxes, [[rows[0].time_kind, right ? "2" : "1", right ? "5" : "3"]]);
  assert.deepEqual(asked().sort(), [...recordFiles].sort());
  assert.equal(await recordNote(page), null, "no line about the record");

  await page.reload();
  await until(async () => (await framesShown(page)) >= 1, "the first frame again");
  await openClock(page);
  const line = await progressLine(page);
  assert.match(line, /^\S.* (0|100) %$/, "the answer's kind on the progress screen");

  const servedOnline = server.served.length;
  await page.context().setOffline(true);
  await page.reload();
  await until(async () => (await framesShown(page)) >= 1, "the first frame offline");
  await openClock(page);
  assert.equal(await progressLine(page), line);
  assert.equal((await storedAnswers(page)).length, 1);
  // (The browser may still ask after sw.js: it looks for a new build on each visit.)
  assert.deepEqual(server.served.slice(servedOnline).filter((answer) => answer.path !== "/sw.js"), [],
                   "nothing asked of the server");
});

test("a second tab is told the record is in use and runs without it", withinTime, async (t) => {
  const first = await openSuite(t);
  await openClock(first);
  await progressLine(first);
  const second = await first.context().newPage();
  await second.goto(server.url);
  await until(async () => (await framesShown(second)) >= 1, "the second tab's first frame");
  await openClock(second);
  assert.equal(await progressLine(second), noRecord);
  assert.equal(await recordNote(second), "The learner's record is in use in another tab, so this tab runs without one.");
  await startSetTheClock(second);
  await second.keyboard.press("Enter");
  await leaveSetTheClock(() => screenLines(second), (key) => second.keyboard.press(key));
  await until(() => second.evaluate(() => window.screenInView === "reportCard"), "the second tab's report card");
  // The first tab's record is whole and still its own.
  assert.deepEqual(await storedAnswers(first), []);
});

test("a browser without the storage says so in one line and the suite runs", withinTime, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  await context.addInitScript(() => { delete StorageManager.prototype.getDirectory; });
  const page = await context.newPage();
  const servedBefore = server.served.length;
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await openClock(page);
  await startSetTheClock(page);
  await page.keyboard.press("Enter");
  await leaveSetTheClock(() => screenLines(page), (key) => page.keyboard.press(key));
  await until(() => page.evaluate(() => window.screenInView === "reportCard"), "the report card");
  await page.keyboard.press("F9");
  await until(async () => screenText(await readScreen(page), 3, 2, noRecord.length) === noRecord, "the progress screen without a record");
  assert.equal(await recordNote(page), "This browser offers no storage for the learner's record, so the suite runs without one.");
  assert.deepEqual(server.served.slice(servedBefore).filter((answer) => recordFiles.includes(answer.path)), [],
                   "nothing of the record loaded");
});

// The page's storage as another tab of the origin sees it: a file put in
// its place before the suite looks (bytes), or read back (none given).
function plantRecord(page, bytes) {
  return page.evaluate(async (bytes) => {
    const worker = new Worker("record-plant.js", { type: "module" });
    const answer = await new Promise((done) => {
      worker.onmessage = (event) => done(event.data);
      worker.postMessage({ bytes: bytes && new Uint8Array(bytes) });
    });
    worker.terminate();
    if (answer.error) throw new Error(answer.error);
    return answer.bytes && Array.from(answer.bytes);
  }, bytes && Array.from(bytes));
}

test("a record of an earlier version is brought up to date in the page, one of a newer version left alone", withinTime, async (t) => {
  const dir = await mkdtemp(join(tmpdir(), "quendolin-page-"));
  t.after(() => rm(dir, { recursive: true, force: true }));
  await cp(pageDir, dir, { recursive: true });
  await cp(join(repository, "tests", "web", "record-plant.js"), join(dir, "record-plant.js"));
  const copy = await servePage(dir);
  t.after(() => copy.close());
  const fixture = await readFile(join(repository, "tests", "record", "fixtures", "record-v1.sqlite3"));
  // The header's user_version, big-endian at byte 60.
  const version = (bytes) => Buffer.from(bytes).readUInt32BE(60);
  const openCopy = async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(copy.url);
    await until(async () => (await framesShown(page)) >= 1, "the first frame");
    return page;
  };
  // The menu reads the cuckoo's sound from the record as it starts: a file
  // planted after that is found by the next load.
  const plantAndReload = async (page, bytes) => {
    const planted = await plantRecord(page, bytes);
    await page.reload();
    await until(async () => (await framesShown(page)) >= 1, "the first frame again");
    return planted;
  };

  const earlier = await openCopy();
  assert.equal(version(await plantAndReload(earlier, fixture)), 1);
  await openClock(earlier);
  // Of the fixture's two answers, the one after the hour was wrong: the weakest kind.
  assert.match(await progressLine(earlier), /^\S.* 0 %$/);
  const rows = await storedAnswers(earlier);
  assert.deepEqual(rows.map((row) => [row.time_kind, row.practice]), [["quarter-to", "random"], ["minutes-after", "random"]]);
  assert.equal(await recordNote(earlier), null);

  const newer = await openCopy();
  const planted = Buffer.from(fixture);
  planted.writeUInt32BE(99, 60);
  const before = await plantAndReload(newer, planted);
  await openClock(newer);
  assert.equal(await progressLine(newer), noRecord);
  const latest = Math.max(...[...(await readFile(join(repository, "src", "record", "schema.sql"), "utf8"))
    .matchAll(/^-- version (\d+)$/gm)].map((match) => Number(match[1])));
  assert.equal(await recordNote(newer), "The learner's record in this browser was written by a newer Quendolin " +
               `(record version 99, this one knows ${latest}); the suite runs without a record and leaves it as it is.`);
  assert.deepEqual(await plantRecord(newer), before, "the file as it was");
});

// The screen's text of every picture the page shows from now on, row by
// row as the page's screen reader region gets it.
function watchPictures(page) {
  return page.evaluate(() => {
    const rows = Module.screenLines();
    window.pictures = [];
    const line = Module.onScreenLine;
    Module.onScreenLine = (row, text) => {
      rows[row] = text;
      window.pictures[window.pictures.length - 1] = [...rows];
      line?.(row, text);
    };
    const shown = Module.onFrame;
    Module.onFrame = (count) => {
      window.pictures.push([...rows]);
      shown?.(count);
    };
  });
}

test("a question comes into view whole while the record is slow to answer", withinTime, async (t) => {
  // Every answer of the record's worker comes a while late, as on a busy machine.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  t.after(() => context.close());
  await context.addInitScript(() => {
    const Plain = window.Worker;
    const handler = Object.getOwnPropertyDescriptor(Plain.prototype, "onmessage");
    window.Worker = class extends Plain {
      constructor(url, options) {
        super(url, options);
        this.late = String(url).includes("record-worker");
      }
      get onmessage() { return handler.get.call(this); }
      set onmessage(take) {
        handler.set.call(this, this.late && take ? (event) => setTimeout(() => take.call(this, event), 150) : take);
      }
    };
  });
  const page = await context.newPage();
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await openClock(page);
  // f9 keeps a setting, so the record is there for the practice's questions.
  await page.keyboard.press("F9");
  await until(async () => (await screenLines(page)).some((line) => line.includes("(Alltag)")), "the everyday form named");
  await watchPictures(page);

  // "Stell die Uhr!" practising what was hard, whole hours on the 24-hour
  // clock: the panel's keys come in a burst just after a picture, as a busy
  // browser hands them over, so the panel waits to be shown when the first
  // question asks the record.
  await page.evaluate(async () => {
    const press = (key, code) => window.dispatchEvent(new KeyboardEvent("keydown", { key, code, bubbles: true, cancelable: true }));
    await new Promise((done) => {
      const shown = Module.onFrame;
      Module.onFrame = (count) => {
        Module.onFrame = shown;
        shown(count);
        setTimeout(done, 0);
      };
    });
    press("F8", "F8");
    await new Promise((done) => setTimeout(done, 4));
    for (const [key, code] of [["F8", "F8"], ["x", "KeyX"], ["Enter", "Enter"], ["x", "KeyX"], ["x", "KeyX"], ["Enter", "Enter"]]) {
      press(key, code);
    }
  });
  await until(() => page.evaluate(() => window.screenInView === "setTheClockGame"), "the game");
  const question = (rows) => /^ Frage: +1$/.test(rows[6]);
  const asked = (rows) => /Es ist (\p{L}+)$/u.exec(rows[7])?.[1];
  // The question waits for its answer: its last picture is the question as it stands.
  const settled = await until(async () => {
    const pictures = await page.evaluate(() => window.pictures);
    const last = pictures.at(-1);
    return last && question(last) && / 0\.00 /.test(last[1]) && asked(last) && last;
  }, "the first question");
  const first = (await page.evaluate(() => window.pictures)).find(question);
  assert.deepEqual([asked(first), first[1].slice(61, 66)], [asked(settled), " 0.00"],
                   `the first picture of the question:\n${first.join("\n")}`);
});
