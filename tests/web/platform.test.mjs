// SPDX-License-Identifier: GPL-3.0-or-later
// The page inside a learning platform: a test page (platform/platform.html)
// holds a real SCORM 1.2 runtime (scorm-again) and the suite in a frame, as a
// platform's player does. Whole games are played; the runtime's data model
// then holds the gradebook's score, the status, the session time, one
// interaction per answer and suspend data that a later launch on another
// machine takes up again.
import { cp, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, leaveSetTheClock, pageDir, readScreen, repository, servePage, until } from "./support.mjs";

let server;
let browser;
let folder;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), "quendolin-platform-"));
  await cp(pageDir, folder, { recursive: true });
  await cp(join(repository, "tests", "web", "platform"), join(folder, "platform"), { recursive: true });
  await cp(join(repository, "tests", "web", "node_modules", "scorm-again", "dist", "scorm12.min.js"),
           join(folder, "platform", "scorm12.js"));
  server = await servePage(folder, { unguarded: ["/platform/"] });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) await rm(folder, { recursive: true, force: true });
});

// Two whole games are played in the first launch: more than one subtest's
// usual three minutes on a loaded machine.
const withinGames = { timeout: 420_000 };

// German hour words from 0 to 23 (cardinal numbers; "ein" before "Uhr").
const hourWords = ["null", "ein", "zwei", "drei", "vier", "f\u00fcnf", "sechs", "sieben", "acht", "neun", "zehn", "elf",
                   "zw\u00f6lf", "dreizehn", "vierzehn", "f\u00fcnfzehn", "sechzehn", "siebzehn", "achtzehn",
                   "neunzehn", "zwanzig", "einundzwanzig", "zweiundzwanzig", "dreiundzwanzig"];
// On the dial: twelve for noon and midnight, one to eleven.
const dialWord = (hour) => hourWords[hour % 12 === 0 ? 12 : hour % 12];

// A launch of the package for one learner: the platform's page in a fresh
// browser profile (another machine), with what the platform hands this
// launch (`data`: the data model kept from before) and what it refuses.
async function launch(t, data = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  page.on("console", (message) => {
    if (/Content.Security.Policy|Refused to/i.test(message.text())) problems.push(`policy: ${message.text()}`);
    if (message.type() === "warning") warnings.push(message.text());
  });
  t.after(() => assert.deepEqual(problems, []));
  const servedBefore = server.served.length;
  await page.goto(`${server.url}platform/platform.html#${encodeURIComponent(JSON.stringify(data))}`);
  const frame = await until(() => page.frames().find((f) => f.url().endsWith("/index.html")), "the suite's frame");
  // The suite in the frame, once it shows its first picture (again after a
  // reload: a document the test has not marked yet).
  const started = async () => {
    await until(() => frame.evaluate(() => !window.testSawThis && (Module.quendolinHost?.frames ?? 0) >= 1)
      .catch(() => false), "the first frame");
    await frame.evaluate(() => {
      window.testSawThis = true;
      window.focus();
      const shown = Module.onScreen;
      Module.onScreen = (name) => {
        window.screenInView = name;
        shown?.(name);
      };
    });
  };
  await started();
  return {
    page,
    frame,
    started,
    warnings,
    served: () => server.served.slice(servedBefore),
    calls: () => page.evaluate(() => window.platformCalls),
    data: () => page.evaluate(() => window.platformData().cmi),
    shown: (name) => until(() => frame.evaluate((name) => window.screenInView === name, name), name),
    lines: () => frame.evaluate(() => Module.screenLines()),
    press: async (...keys) => {
      for (const key of keys) await page.keyboard.press(key);
    },
  };
}

// A letter the German keyboard has and Playwright's does not comes as the
// suite's Alt combination for it.
const keysOf = (word) => [...word].map((letter) => ({ "\u00fc": "Alt+u", "\u00f6": "Alt+o", "\u00e4": "Alt+a" })[letter] ?? letter);

// A pixel on the selection cross of each box (program 1-3) when it is selected.
const crossPixels = [null, [45, 190], [535, 90], [535, 230]];
async function openProgram(suite, position, screen) {
  const selected = async () => {
    const picture = await readScreen(suite.frame);
    return [1, 2, 3].find((program) => picture.at(...crossPixels[program]) === 0xffff55) ?? 0;
  };
  // A cross on a box means the menu takes keys; the space bar moves it on.
  for (let now = await until(selected, "the menu"); now !== position; now = now % 3 + 1) await suite.press(" ");
  await until(async () => (await selected()) === position, `the cross on program ${position}`);
  await suite.press("Enter");
  await suite.shown(screen);
}

// Esc once the game's one answer is judged, and its report card.
async function quitGame(suite) {
  await leaveSetTheClock(suite.lines, suite.press);
  await suite.shown("reportCard");
}

const row = (lines, pattern) => lines.map((line) => pattern.exec(line)).find(Boolean);

// The answers judged so far, from the score box under "Richtig" and "Falsch"
// (row 22 in "Stell die Uhr!", row 21 in the quiz).
const judged = (lines, index) => (lines[index] ?? "").trim().split(/ +/).slice(0, 2).map(Number).reduce((a, b) => a + b, 0);

// "Stell die Uhr!" at full hours on the 24-hour clock, read, practising
// what was hard: every question answered by setting the hour it names, from
// the hands' start at 0.00.
async function playSetTheClock(suite) {
  await suite.press("F8");
  await suite.shown("gameSettings");
  await suite.press("F8", "x", "Enter", "x", "x", "Enter");
  await suite.shown("setTheClockGame");
  for (let question = 1; question <= 20; ++question) {
    let read = [];
    const hour = await until(async () => {
      read = await suite.lines();
      if (!row(read, new RegExp(`^ Frage: +${question}$`)) || !row(read, /^ {4}\p{L}+ + 0\.00 /u)) return null;
      const asked = row(read, /Es ist (\p{L}+)$/u);
      return asked && hourWords.indexOf(asked[1]) >= 0 ? { at: hourWords.indexOf(asked[1]) } : null;
    }, `question ${question}`);
    await suite.press(...Array(hour.at).fill("F4"), "Enter");
    // A wrong answer waits for a key: said at once, with the screen it was read from.
    const lines = await until(async () => {
      const now = await suite.lines();
      return (judged(now, 21) === question || now.some((line) => line.includes("Falsch!"))) && now;
    }, `question ${question} judged`);
    assert.ok(!lines.some((line) => line.includes("Falsch!")),
              `question ${question}, read as ${hourWords[hour.at]}, judged wrong:\n${lines.join("\n")}\nread from:\n${read.join("\n")}`);
  }
  await suite.shown("reportCard");
}

// The quiz at full hours on the 24-hour clock, typed: the official hour, then
// the dial's. The first `wrongFirst` questions start with a wrong key.
async function playQuiz(suite, wrongFirst) {
  await suite.press("F10");
  await suite.shown("gameSettings");
  await suite.press("x", "Enter", "x", "x", "Enter", "x", "Enter");
  await suite.shown("quizTyping");
  for (let question = 1; question <= 20; ++question) {
    const hour = await until(async () => {
      const lines = await suite.lines();
      const digits = row(lines, /^ {4}\p{L}+ +(\d+)\.00 /u);
      return row(lines, /Es ist \*+$/) && digits ? { at: Number(digits[1]) } : null;
    }, `quiz question ${question}`);
    if (question <= wrongFirst) await suite.press("q");
    await suite.press(...keysOf(hourWords[hour.at] + "Uhr" + dialWord(hour.at) + "Uhr"));
    // The next question may follow within a second: the score box counts this one.
    await until(async () => judged(await suite.lines(), 20) === question, `quiz question ${question} answered`);
  }
  await suite.shown("reportCard");
}

// What this browser's record of the learner holds, as the suite reads it:
// an answer's or a game's row by the names of the record's columns.
const localRecord = (suite, question, values = []) =>
  suite.frame.evaluate(async ({ question, values }) => {
    const rows = await (await Module.openRecord()).ask(question, values);
    const columns = (await import("./record-columns.js")).recordColumns[question];
    return columns ? rows.map((row) => Object.fromEntries(columns.map((column, i) => [column, row[i]]))) : rows;
  }, { question, values });

const timespanSeconds = (text) => text.split(":").reduce((sum, part) => sum * 60 + Number(part), 0);

const interactionsOf = (data) => Object.values(data.interactions?.childArray ?? data.interactions ?? {});

test("in a platform the games report to its gradebook, the session ends with the page and the next launch goes on", withinGames, async (t) => {
  const first = await launch(t);
  const initialized = await first.calls();
  assert.equal(initialized[0].name, "LMSInitialize");
  assert.equal(initialized[0].result, "true");

  await openProgram(first, 1, "clockScreen");
  // Alltag and a silent cuckoo, the learner's settings for the suspend data.
  await first.press("F9");
  await until(async () => (await first.lines()).some((line) => line.includes("(Alltag)")), "the Sprechweise");
  await first.press("s");
  await until(async () => JSON.parse((await first.data()).suspend_data || "{}").s?.sound === "silent", "the sound kept");

  await playSetTheClock(first);
  let data = await first.data();
  assert.deepEqual([data.core.score.raw, data.core.score.min, data.core.score.max], ["100", "0", "100"]);
  assert.equal(data.core.lesson_status, "passed");
  const afterGame = await first.calls();
  const scoreSet = afterGame.findIndex((call) => call.name === "LMSSetValue" && call.args[0] === "cmi.core.score.raw");
  assert.ok(afterGame.slice(scoreSet).some((call) => call.name === "LMSCommit" && call.result === "true"),
            "committed after the game");
  await first.press("Escape");
  await first.shown("clockScreen");

  await playQuiz(first, 5);
  await first.press("Escape");
  await first.shown("clockScreen");
  data = await first.data();
  // The quiz's card is lower; the best game stays in the gradebook.
  assert.equal(data.core.score.raw, "100");

  const interactions = interactionsOf(data);
  assert.equal(interactions.length, 40);
  const answers = await localRecord(first, "answers");
  assert.equal(answers.length, 40);
  interactions.forEach((interaction, n) => {
    const answer = answers[n];
    assert.equal(interaction.id, `${answer.game}-${answer.asked_hour.padStart(2, "0")}${answer.asked_minute.padStart(2, "0")}`);
    assert.equal(interaction.type, "fill-in");
    assert.equal(interaction.student_response, answer.answer);
    assert.equal(interaction.result, answer.right === "1" ? "correct" : "wrong");
    // To the hundredth the timespan holds (a half rounded up).
    assert.ok(Math.abs(timespanSeconds(interaction.latency) - Number(answer.seconds)) < 0.0051,
              `latency ${interaction.latency} for ${answer.seconds} s`);
    assert.equal(interaction.time, answer.at.slice(11));
  });
  const latencies = (await first.calls()).filter((call) => /^cmi\.interactions\.\d+\.latency$/.test(call.args[0]));
  assert.equal(latencies.length, 40);
  for (const call of latencies) assert.match(call.args[1], /^\d{4}:\d\d:\d\d\.\d\d$/, "SCORM's HHHH:MM:SS.SS");
  assert.deepEqual(interactions.slice(0, 20).map((i) => [i.result, /^\d+:00$/.test(i.student_response)]),
                   Array(20).fill(["correct", true]));
  assert.deepEqual(interactions.slice(20).map((i) => i.result), [...Array(5).fill("wrong"), ...Array(15).fill("correct")]);

  // The local record and the platform agree about every game.
  const games = await localRecord(first, "games");
  assert.deepEqual(games.map((game) => [game.game, game.percent, game.completed]),
                   [["set-the-clock", "100", "1"], ["quiz", games[1].percent, "1"]]);
  // Five answers began with a wrong key: 15 right of 20, as the card shows it.
  assert.deepEqual([games[1].right_count, games[1].wrong_count, games[1].percent], ["15", "5", "75"], "the quiz's card");
  assert.equal(String(Math.max(...games.filter((g) => g.completed === "1").map((g) => Number(g.percent)))),
               data.core.score.raw);

  // The suspend data: the setting, and the boxes this browser's record keeps.
  const suspended = JSON.parse(data.suspend_data);
  assert.ok(data.suspend_data.length <= 4096);
  t.diagnostic(`suspend data: ${data.suspend_data.length} characters`);
  assert.equal(suspended.s.sprechweise, "alltag");
  assert.equal(suspended.s.sound, "silent");
  const boxes = await localRecord(first, "boxes", ["set-the-clock"]);
  assert.ok(boxes.length > 0);
  assert.deepEqual(Object.entries(suspended.g["set-the-clock"].b).map(([kind, [box, due]]) => [kind, String(box), String(due)]).sort(),
                   boxes);
  assert.equal(suspended.g["set-the-clock"].n, 20);
  assert.equal(suspended.g.quiz.n, 20);

  // The learner's own record is named after the platform's learner, not the page's.
  const folders = await first.frame.evaluate(async () => {
    const names = [];
    for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
    return names;
  });
  assert.equal(folders.filter((name) => name.startsWith(".quendolin-record")).length, 1);
  assert.match(folders.find((name) => name.startsWith(".quendolin-record")), /^\.quendolin-record-[0-9a-f]{16}$/);

  // No service worker in the platform's origin.
  assert.deepEqual(await first.frame.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
  assert.deepEqual(first.served().filter((answer) => answer.path.endsWith("/sw.js")), []);

  // Leaving the page ends the session, with its time.
  await first.page.evaluate(() => { document.getElementById("course").src = "about:blank"; });
  await until(async () => (await first.calls()).some((call) => call.name === "LMSFinish"), "LMSFinish");
  const calls = await first.calls();
  const finish = calls.findIndex((call) => call.name === "LMSFinish");
  assert.equal(calls[finish].result, "true");
  const sessionTime = calls.slice(0, finish).filter((call) => call.args[0] === "cmi.core.session_time").at(-1);
  assert.match(sessionTime.args[1], /^\d{4}:\d\d:\d\d\.\d\d$/);
  assert.ok(timespanSeconds(sessionTime.args[1]) >= 20, `session time ${sessionTime.args[1]}`);
  assert.deepEqual(calls.filter((call) => call.error !== "0"), [], "every call accepted");
  data = await first.data();

  // Another machine: the platform hands back what it kept.
  const second = await launch(t, {
    core: { lesson_status: data.core.lesson_status, score: { raw: data.core.score.raw }, entry: "resume" },
    suspend_data: data.suspend_data,
  });
  await openProgram(second, 1, "clockScreen");
  await until(async () => (await second.lines()).some((line) => line.includes("(Alltag)")), "the Sprechweise again");
  // The cuckoo came back silent: s now lets it call again.
  await second.press("s");
  await until(async () => JSON.parse((await second.data()).suspend_data).s.sound === "calling", "the sound read back");
  // One more practised answer counts on from the kept boxes.
  await second.press("F8");
  await second.shown("gameSettings");
  await second.press("F8", "x", "Enter", "x", "x", "Enter");
  await second.shown("setTheClockGame");
  await second.press("Enter");
  await until(async () => interactionsOf(await second.data()).length === 1, "the answer reported");
  await quitGame(second);
  const again = await second.data();
  const resumed = JSON.parse(again.suspend_data);
  assert.equal(resumed.g["set-the-clock"].n, 21);
  assert.equal(resumed.s.sprechweise, "alltag");
  // A game left early moves neither the score nor the status.
  assert.equal(again.core.score.raw, "100");
  assert.equal(again.core.lesson_status, "passed");
  assert.deepEqual((await localRecord(second, "answers")).length, 1);
});

test("in a platform every program opened without a finished game leaves the lesson incomplete, the suite started again goes on in the session, and what the platform refuses is only said", withinGames, async (t) => {
  const suite = await launch(t, { refuse: ["cmi.interactions.0.id"], suspend_data: "{not the suite's" });
  await openProgram(suite, 1, "clockScreen");
  assert.equal((await suite.data()).core.lesson_status, "incomplete");
  // An answer the platform refuses in part; the game goes on to its card.
  await suite.press("F8");
  await suite.shown("gameSettings");
  await suite.press("x", "Enter", "x", "x", "Enter");
  await suite.shown("setTheClockGame");
  await suite.press("Enter");
  await until(async () => (await suite.calls()).some((call) => call.args[0] === "cmi.interactions.0.latency"), "the answer reported");
  await quitGame(suite);
  await suite.press("Escape");
  await suite.shown("clockScreen");
  await suite.press("Escape");
  await suite.shown("mainMenu");
  await openProgram(suite, 2, "calendar");
  assert.equal((await suite.data()).core.lesson_status, "incomplete");
  // The week from Sonntag: a setting the suspend data keeps with the others.
  await suite.press("F9");
  await until(async () => JSON.parse((await suite.data()).suspend_data || "{}").s?.["first-weekday"] === "sonntag",
              "the first weekday in the suspend data");
  // "Finde den Tag!" reports its answers as the clock's games do: by the asked
  // date, the day chosen on the sheet; left early, it gives no score.
  await suite.press("F8");
  await suite.shown("findTheDaySettings");
  await suite.press("Enter");
  await suite.shown("findTheDay");
  await suite.press("Enter");
  await until(async () => interactionsOf(await suite.data()).length === 2, "the day reported");
  const [day] = (await localRecord(suite, "answers")).filter((answer) => answer.game === "find-the-day");
  const reported = interactionsOf(await suite.data())[1];
  assert.equal(reported.id, `find-the-day-${day.asked_date.replaceAll("-", "")}`);
  assert.equal(reported.type, "choice");
  assert.equal(reported.student_response, day.answer);
  assert.equal(reported.result, day.right === "1" ? "correct" : "wrong");
  // No clock's level or asked hour (NULL comes as ""), the day round.
  assert.deepEqual([day.level, day.asked_hour, day.round], ["", "", "day"]);
  // Esc ends the game, on "Falsch!" as in a question.
  await suite.press("Escape");
  await suite.shown("reportCard");
  await suite.press("Escape");
  await suite.shown("calendar");
  await suite.press("Escape");
  await suite.shown("mainMenu");

  // Esc ends the suite; started again, it goes on in the same session.
  await suite.press("Escape");
  await until(() => suite.frame.locator("#start-again").isVisible(), "the offer to start again");
  await suite.frame.locator("#start-again").click();
  await suite.started();
  await openProgram(suite, 3, "conversionMenu");
  const data = await suite.data();
  assert.equal(data.core.lesson_status, "incomplete", "no grade without a score");
  assert.equal(data.core.score.raw, "", "no score from a game left early");
  assert.deepEqual(JSON.parse(data.suspend_data).o, ["clock", "calendar", "conversion"]);
  const calls = await suite.calls();
  assert.deepEqual(calls.filter((call) => ["LMSInitialize", "LMSFinish"].includes(call.name)).map((call) => call.name),
                   ["LMSInitialize"]);
  assert.deepEqual(calls.filter((call) => call.error !== "0").map((call) => call.args[0]), ["cmi.interactions.0.id"]);

  const said = suite.warnings.filter((line) => /^learning platform: /.test(line));
  assert.ok(said.some((line) => line.includes("LMSSetValue(cmi.interactions.0.id") && line.includes("(101")), said.join("\n"));
  assert.ok(said.some((line) => line.includes("suspend data is not the suite's")), said.join("\n"));
});

// The status a launch reports from what the platform kept: the programs
// opened (in the suspend data) and the best score of a finished game.
test("in a platform the lesson is completed only once every program was opened and a game finished", withinGames, async (t) => {
  const all = ["clock", "calendar", "conversion"];
  const cases = [
    { opened: all, score: "", status: "incomplete" },
    { opened: ["clock", "calendar"], score: "50", status: "incomplete" },
    { opened: all, score: "50", status: "completed" },
    { opened: [], score: "85", status: "passed" },
  ];
  for (const { opened, score, status } of cases) {
    const suite = await launch(t, {
      suspend_data: JSON.stringify({ v: 1, s: {}, g: {}, o: opened }),
      core: { lesson_status: "incomplete", score: { raw: score }, entry: "resume" },
    });
    await until(async () => (await suite.data()).core.lesson_status === status,
                `${status} with ${opened.length} programs opened and the score "${score}"`).catch(async (error) => {
      throw new Error(`${error.message}; it reports ${(await suite.data()).core.lesson_status}`);
    });
    await suite.page.close();
  }
});
