// SPDX-License-Identifier: GPL-3.0-or-later
// The page inside a school's learning platform: a SCORM 1.2 runtime that the
// platform puts in a window above the page (window.API). Where there is one,
// the suite tells it of every answered question and finished game, keeps the
// learner's settings and practice boxes in its suspend data (so that they
// come along to another machine) and ends the session when the page goes.
// Where there is none the page runs as it does on its own.
//
// The gradebook's score is the best report card of a game played to its
// end, in this session or an earlier one: the platform keeps one score, and
// a learner who once reached a mark has shown it; a later game at a harder
// level, or a game left early, never takes it away. The lesson status is
// "passed" at 80 % or more, else "completed" once the clock, the calendar
// and Mesurio have each been opened and a game has been played to its end
// (so that the gradebook never shows a grade without a score), else
// "incomplete"; it never falls back.
"use strict";

window.quendolinPlatform = (function () {
  // SCORM 1.2 looks for the API in the parents of the page's window, then in
  // those of the window that opened it; seven levels, as its example does.
  var levels = 7;
  function apiAbove(start) {
    var win = start;
    for (var level = 0; win && level <= levels; ++level) {
      try {
        if (win.API && typeof win.API.LMSInitialize === "function") return win.API;
      } catch (error) {}  // a window of another origin hides its API
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }
  function findApi() {
    var api = apiAbove(window);
    try {
      if (!api && window.opener) api = apiAbove(window.opener);
      if (!api && window.top.opener) api = apiAbove(window.top.opener);
    } catch (error) {}
    return api;
  }

  var api = findApi();
  if (!api) return null;

  // Every call's error code is looked at; what the platform refuses is said
  // on the console and the suite goes on.
  function said(text) { console.warn("learning platform: " + text); }
  function refused(what) {
    var code = "0";
    var reason = "";
    try {
      code = String(api.LMSGetLastError());
      if (code !== "0" && code !== "") reason = String(api.LMSGetErrorString(code));
    } catch (error) {
      reason = String(error);
      code = "?";
    }
    if (code === "0" || code === "") return null;
    said(what + " refused (" + code + (reason ? ": " + reason : "") + ")");
    return code;
  }
  function call(name, argument) {
    try {
      var result = String(api[name](argument === undefined ? "" : argument));
      if (result !== "true") {
        var code = refused(name);
        if (code === null) said(name + " answered " + result);
      }
      return result === "true";
    } catch (error) {
      said(name + " failed: " + error);
      return false;
    }
  }
  function get(element) {
    try {
      var value = api.LMSGetValue(element);
      return refused("LMSGetValue(" + element + ")") === null ? String(value ?? "") : null;
    } catch (error) {
      said("LMSGetValue(" + element + ") failed: " + error);
      return null;
    }
  }
  function set(element, value) {
    try {
      if (String(api.LMSSetValue(element, String(value))) === "true") return true;
      if (refused("LMSSetValue(" + element + ", " + JSON.stringify(String(value)) + ")") === null) {
        said("LMSSetValue(" + element + ") answered false");
      }
    } catch (error) {
      said("LMSSetValue(" + element + ") failed: " + error);
    }
    return false;
  }

  // A page that the learner started again without leaving the platform
  // finds its session still open: it goes on with it.
  var sessionKey = "quendolin-platform-session";
  var carried = null;
  try {
    carried = JSON.parse(sessionStorage.getItem(sessionKey) || "null");
    sessionStorage.removeItem(sessionKey);
  } catch (error) {}
  // Whether the platform still answers for the session an earlier load began.
  function stillOpen() {
    try {
      api.LMSGetValue("cmi.core.lesson_status");
      return String(api.LMSGetLastError()) === "0";
    } catch (error) {
      return false;
    }
  }
  var started = carried && typeof carried.started === "number" ? carried.started : Date.now();
  if (!(carried && stillOpen()) && !call("LMSInitialize")) {
    said("the session could not be started, so the suite runs without the platform");
    return null;
  }

  var statusRank = { "incomplete": 1, "completed": 2, "passed": 3 };
  var passMark = 80;
  var initialStatus = get("cmi.core.lesson_status") || "";
  var rankAtStart = statusRank[initialStatus] || 0;
  var best = Number.parseFloat(get("cmi.core.score.raw") || "");
  if (!Number.isFinite(best)) best = null;
  var learner = get("cmi.core.student_id") || "";
  var children = (get("cmi.interactions._children") || "").split(",");
  var interactionsKept = ["id", "type", "student_response", "result", "latency"].every(function (field) {
    return children.indexOf(field) >= 0;
  });
  var interactionCount = Number.parseInt(get("cmi.interactions._count") || "0", 10) || 0;

  // The suspend data: { v: 1, s: { setting: value }, g: { game: { n: answers
  // judged, b: { kind: [box, due after] } } }, o: [programs opened] }.
  var suspendLimit = 4096;
  var programs = { clockScreen: "clock", calendar: "calendar", conversionMenu: "conversion" };
  var programCount = 3;
  function emptyState() { return { v: 1, s: {}, g: {}, o: [] }; }
  function isObject(value) { return value !== null && typeof value === "object" && !Array.isArray(value); }
  function stateFrom(text) {
    if (!text) return emptyState();
    var state;
    try {
      state = JSON.parse(text);
    } catch (error) {
      said("the suspend data is not the suite's; it starts afresh");
      return emptyState();
    }
    var fresh = emptyState();
    if (!isObject(state) || state.v !== 1) {
      said("the suspend data is not the suite's; it starts afresh");
      return fresh;
    }
    if (isObject(state.s)) {
      Object.keys(state.s).forEach(function (key) {
        if (typeof state.s[key] === "string") fresh.s[key] = state.s[key];
      });
    }
    if (isObject(state.g)) {
      Object.keys(state.g).forEach(function (game) {
        var kept = state.g[game];
        if (!isObject(kept) || !Number.isInteger(kept.n) || kept.n < 0 || !isObject(kept.b)) return;
        var boxes = {};
        Object.keys(kept.b).forEach(function (kind) {
          var box = kept.b[kind];
          if (Array.isArray(box) && box.length === 2 && Number.isInteger(box[0]) && Number.isInteger(box[1])) {
            boxes[kind] = [box[0], box[1]];
          }
        });
        fresh.g[game] = { n: kept.n, b: boxes };
      });
    }
    if (Array.isArray(state.o)) {
      fresh.o = state.o.filter(function (name, at) {
        return Object.values(programs).indexOf(name) >= 0 && state.o.indexOf(name) === at;
      });
    }
    return fresh;
  }
  var state = stateFrom(get("cmi.suspend_data"));

  // SCORM's CMITimespan, HHHH:MM:SS.SS, and CMITime, HH:MM:SS.
  function timespan(seconds) {
    var hundredths = Math.max(0, Math.round(seconds * 100));
    var hours = Math.min(9999, Math.floor(hundredths / 360000));
    var minutes = Math.floor(hundredths / 6000) % 60;
    var rest = hundredths % 6000;
    var two = function (n) { return String(n).padStart(2, "0"); };
    return String(hours).padStart(4, "0") + ":" + two(minutes) + ":" + two(Math.floor(rest / 100)) + "." +
           two(rest % 100);
  }

  function status() {
    var rank = best !== null && best >= passMark ? 3 : best !== null && state.o.length >= programCount ? 2 : 1;
    rank = Math.max(rank, rankAtStart);
    return Object.keys(statusRank).find(function (name) { return statusRank[name] === rank; });
  }
  var statusSent = initialStatus;
  function sendStatus() {
    var now = status();
    if (now !== statusSent && set("cmi.core.lesson_status", now)) statusSent = now;
  }

  var suspendSent = null;
  var toldTooLong = false;
  function sendSuspendData() {
    var text = JSON.stringify(state);
    if (text === suspendSent) return;
    if (text.length > suspendLimit) {
      if (!toldTooLong) {
        said("the settings and practice boxes take " + text.length + " characters, more than the " + suspendLimit +
             " the suspend data holds; the platform keeps the last that fitted");
      }
      toldTooLong = true;
      return;
    }
    if (set("cmi.suspend_data", text)) suspendSent = text;
  }

  var finished = false;
  function commit() {
    if (finished) return;
    set("cmi.core.session_time", timespan((Date.now() - started) / 1000));
    sendSuspendData();
    sendStatus();
    call("LMSCommit");
  }

  // The learner means to come back: the platform keeps the suspend data for
  // the next launch.
  set("cmi.core.exit", "suspend");
  sendStatus();

  function gameOf(name) {
    if (!state.g[name]) state.g[name] = { n: 0, b: {} };
    return state.g[name];
  }
  function cmiTime(at) {
    var time = /(\d\d:\d\d:\d\d)$/.exec(at);
    return time ? time[1] : null;
  }

  var keepOpen = false;
  function finish() {
    if (finished || keepOpen) return;
    commit();
    finished = true;
    call("LMSFinish");
  }
  window.addEventListener("pagehide", finish);

  return {
    // What the page's own record of this learner is called: a key made from
    // the platform's learner id, so that pupils who share a machine keep
    // records of their own. Resolves to null where it cannot be made.
    learnerKey: function () {
      if (!window.crypto || !crypto.subtle) return Promise.resolve(null);
      return crypto.subtle.digest("SHA-256", new TextEncoder().encode(learner)).then(function (digest) {
        return Array.from(new Uint8Array(digest).slice(0, 8)).map(function (byte) {
          return byte.toString(16).padStart(2, "0");
        }).join("");
      }, function () { return null; });
    },
    setting: function (key) {
      return Object.prototype.hasOwnProperty.call(state.s, key) ? state.s[key] : null;
    },
    keepSetting: function (key, value) {
      state.s[key] = value;
      sendSuspendData();
    },
    knows: function (game) { return Object.prototype.hasOwnProperty.call(state.g, game); },
    // The boxes and answer count of a game the platform has not seen yet,
    // from the learner's record in this browser.
    seed: function (game, count, boxes) {
      var kept = gameOf(game);
      kept.n = count;
      boxes.forEach(function (box) { kept.b[box[0]] = [box[1], box[2]]; });
      sendSuspendData();
    },
    boxes: function (game) {
      var kept = gameOf(game);
      return Object.keys(kept.b).sort().map(function (kind) { return [kind, kept.b[kind][0], kept.b[kind][1]]; });
    },
    keepBox: function (game, kind, box, dueAfter) {
      gameOf(game).b[kind] = [box, dueAfter];
      sendSuspendData();
    },
    answerCount: function (game) { return gameOf(game).n; },
    // values: the record's answer, by its columns' names.
    answerJudged: function (values) {
      var game = values.game;
      gameOf(game).n += 1;
      sendSuspendData();
      if (!interactionsKept) return;
      var n = "cmi.interactions." + interactionCount++ + ".";
      // The asked time "1745", or the asked date "19901003" of a game that asks dates.
      var asked = values.asked_date ? String(values.asked_date).replace(/-/g, "")
        : String(values.asked_hour).padStart(2, "0") + String(values.asked_minute).padStart(2, "0");
      set(n + "id", game + "-" + asked);
      var time = cmiTime(values.at);
      if (time && children.indexOf("time") >= 0) set(n + "time", time);
      // A day or weekday picked on the sheet is chosen as the quiz's words are.
      set(n + "type", values.mode === "choosing" || values.asked_date ? "choice" : "fill-in");
      set(n + "student_response", String(values.answer).slice(0, 255));
      set(n + "result", values.right ? "correct" : "wrong");
      set(n + "latency", timespan(values.seconds));
    },
    // values: the record's game, by its columns' names.
    gameFinished: function (values) {
      var percent = values.percent;
      var completed = values.completed === 1;
      if (completed && (best === null || percent > best)) best = percent;
      if (best !== null) {
        set("cmi.core.score.min", "0");
        set("cmi.core.score.max", "100");
        set("cmi.core.score.raw", String(best));
      }
      commit();
    },
    screenShown: function (name) {
      var program = programs[name];
      if (!program || state.o.indexOf(program) >= 0) return;
      state.o.push(program);
      sendSuspendData();
      var before = statusSent;
      sendStatus();
      if (statusSent !== before) call("LMSCommit");
    },
    // The suite ended: what it did is kept, the session stays open until the
    // page goes (the learner may start the suite again).
    suiteEnded: commit,
    // Before the page starts the suite again: its next load goes on with
    // this session.
    startAgain: function () {
      commit();
      keepOpen = true;
      try {
        sessionStorage.setItem(sessionKey, JSON.stringify({ started: started }));
      } catch (error) {}
    }
  };
})();
