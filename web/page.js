// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the suite: the canvas it draws on, full screen, the
// screen's text for a screen reader, the voice loaded in the background, a
// new version announced, and what the page shows before the first picture
// and after the end.
"use strict";

var Module = (function () {
  var stage = document.getElementById("stage");
  var status = document.getElementById("status");
  var ended = document.getElementById("ended");
  var running = true;
  // The voice's files carry the hash of their contents, so that a page asks
  // only for the voice of its own build (the build writes it in here).
  var voiceBuild = "@QUENDOLIN_VOICE@";

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    stage.requestFullscreen().then(function () {
      // In full screen Esc belongs to the suite; holding it leaves.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(function () {});
    }).catch(function () {});
  }

  // As large as its box allows at 4:3, in whole device pixels. Crisp pixels
  // where every pixel of the picture gets at least one of the device's,
  // smooth scaling where fewer are left.
  var canvas = document.getElementById("screen");
  var box = document.getElementById("screen-box");
  var header = document.querySelector("header");
  // In another page's frame (a learning platform's player) the page is
  // compact: the platform names the activity, so the header keeps only its
  // buttons; so it does on a phone on its side or at a large zoom, where
  // there is no height to spare.
  var framed = window.top !== window;
  function sizeCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.min(box.clientWidth, box.clientHeight * 4 / 3);
    width = Math.max(160, Math.floor(width * ratio / 4) * 4 / ratio);
    canvas.style.width = width + "px";
    canvas.style.height = width * 3 / 4 + "px";
    canvas.classList.toggle("smooth", width * ratio < canvas.width || width * 3 / 4 * ratio < canvas.height);
  }
  function overlap(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
  // The compact header's buttons stand in a corner beside the picture where
  // the black around it has room for them, else in a line above it: they
  // never cover the picture.
  function fitCanvas() {
    var compact = framed || (window.innerWidth > window.innerHeight && window.innerHeight <= 500);
    document.documentElement.classList.toggle("compact", compact);
    header.classList.toggle("beside", compact);
    sizeCanvas();
    var picture = canvas.getBoundingClientRect();
    var covers = Array.prototype.some.call(header.querySelectorAll("button"), function (button) {
      return overlap(button.getBoundingClientRect(), picture);
    });
    if (compact && covers) {
      header.classList.remove("beside");
      sizeCanvas();
    }
  }
  new ResizeObserver(fitCanvas).observe(box);
  // A zoom changes the device pixels per CSS pixel but not always the box.
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  // Keys reach the suite from the start, without a click into the picture
  // (a platform's page keeps the focus otherwise), and again after a click
  // anywhere in the page but its buttons.
  canvas.tabIndex = -1;
  canvas.focus({ preventScroll: true });
  document.addEventListener("pointerdown", function (event) {
    if (!event.target.closest("button, input")) canvas.focus({ preventScroll: true });
  });

  var fullScreenButton = document.getElementById("full-screen");
  fullScreenButton.addEventListener("click", function () {
    fullScreenButton.blur();
    toggleFullScreen();
  });
  // Inside a learning platform (platform.js) the suite reports there.
  var platform = window.quendolinPlatform || null;
  document.getElementById("start-again").addEventListener("click", function () {
    if (platform) platform.startAgain();
    location.reload();
  });
  document.getElementById("reload").addEventListener("click", function () {
    location.reload();
  });

  // Enter, Space and Tab on one of the page's own buttons are the button's:
  // they go past the suite, whose listener comes later.
  window.addEventListener("keydown", function (event) {
    var focused = document.activeElement;
    if (!focused || focused.tagName !== "BUTTON" || focused.closest("#keys")) return;
    if (event.key === "Enter" || event.key === " " || event.key === "Tab") event.stopImmediatePropagation();
  }, true);
  // Alt or F10 let go alone would open the browser's menu bar (Firefox),
  // which then takes every key.
  window.addEventListener("keyup", function (event) {
    if (running && (event.key === "Alt" || event.key === "F10")) event.preventDefault();
  }, true);

  // The screen's text, a paragraph a row, for a screen reader to read at
  // will; what it announces goes through the live region below.
  var screenText = document.getElementById("screen-text");
  var lines = [];
  function screenLine(row, text) {
    while (lines.length <= row) {
      var line = document.createElement("p");
      line.hidden = true;
      screenText.appendChild(line);
      lines.push(line);
    }
    lines[row].textContent = text;
    lines[row].hidden = text.trim() === "";
    changedRows.add(row);
    settleLater();
  }
  // The clock's help and Mesurio are in English, the rest in German, unless
  // the suite says otherwise for the screen in view (the other help pages).
  var englishScreens = ["clockHelp", "conversionMenu", "conversionTable", "rateDialog"];
  var cellLang = "de";

  // The keys as the legends draw them, spelled out for a screen reader.
  var keyWords = [
    [/\u21b5 *Enter/g, "Eingabetaste"], [/\u21b5/g, "Eingabetaste"], [/\u2192/g, "Pfeil nach rechts"],
    [/\u2190/g, "Pfeil nach links"],
    [/\u2191/g, "Pfeil nach oben"], [/\u2193/g, "Pfeil nach unten"]
  ];
  function spellKeys(text) {
    keyWords.forEach(function (pair) { text = text.replace(pair[0], pair[1]); });
    return text;
  }

  // What a screen reader hears: the messages the suite publishes for the
  // screen (its sentence, question, choice or verdict), each in its own
  // language, put into the live region once the screen's text has settled,
  // so nothing is said while a screen is wiped and drawn row by row. A
  // screen that publishes none is heard by the rows of its text that changed.
  var said = document.getElementById("said");
  var settleMilliseconds = 400;
  // Text that never rests (it should not) is announced after this at most.
  var longestWaitMilliseconds = 3000;
  var pending = [];
  var changedRows = new Set();
  var screenHasMessages = false;
  var settleTimer = 0;
  var waitingSince = null;
  var heard = [];  // the last updates of the live region, for the page's tests
  var heardKept = 200;
  function settleLater() {
    var now = performance.now();
    if (waitingSince === null) waitingSince = now;
    clearTimeout(settleTimer);
    var wait = Math.min(settleMilliseconds, Math.max(0, waitingSince + longestWaitMilliseconds - now));
    settleTimer = setTimeout(settled, wait);
  }
  function settled() {
    waitingSince = null;
    var messages = pending;
    pending = [];
    if (messages.length) {
      screenHasMessages = true;
    } else if (!screenHasMessages && changedRows.size) {
      var rows = Array.from(changedRows).sort(function (a, b) { return a - b; });
      var text = rows.map(function (row) { return lines[row].textContent.trim(); })
        .filter(function (line) { return line !== ""; }).join(" ");
      if (text !== "") messages = [{ text: text, lang: cellLang }];
    }
    changedRows.clear();
    if (!running || !messages.length) return;
    said.replaceChildren.apply(said, messages.map(function (message) {
      var paragraph = document.createElement("p");
      paragraph.lang = message.lang;
      paragraph.textContent = spellKeys(message.text);
      return paragraph;
    }));
    heard.push({ at: performance.now(), messages: messages.map(function (message) {
      return { text: spellKeys(message.text), lang: message.lang };
    }) });
    if (heard.length > heardKept) heard.shift();
  }
  function announce(text, lang) {
    // A message that a later one of the same burst repeats is said once.
    pending = pending.filter(function (message) { return message.text !== text; });
    pending.push({ text: text, lang: lang });
    settleLater();
  }

  // A new build took over from the one this page came from: its files are
  // kept now, and a reload shows them.
  var update = document.getElementById("update");
  var updateReady = false;
  if (navigator.serviceWorker) {
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      if (!hadController) return;
      updateReady = true;
      update.hidden = false;
    });
  }

  // The voice is large beside the page: it loads in the background once the
  // menu is up and the browser idle (unless it asks to save data), or on the
  // first request to speak; speech.js then tells how that goes. Without a
  // network before the voice was ever kept, the next request tries again.
  var speech = null;
  function voice() {
    if (!speech) speech = new Promise(function (loaded, failed) {
      var script = document.createElement("script");
      script.src = "speech.js?v=" + voiceBuild;
      script.onload = function () { loaded(window.quendolinSpeech); };
      script.onerror = function () {
        speech = null;
        script.remove();
        failed();
      };
      document.head.appendChild(script);
    });
    return speech;
  }
  function voiceMissing() {
    status.hidden = false;
    status.textContent = updateReady
      ? "The German voice comes with the new version: reload the page."
      : "The German voice could not be loaded, so the suite stays silent.";
  }
  function speak(text) {
    voice().then(function (speaker) {
      // A voice that failed in the background, before anyone asked, is tried again.
      if (speaker.failedUnasked()) {
        speaker.dispose();
        speech = null;
        speak(text);
        return;
      }
      speaker.say(text);
    }, voiceMissing);
  }
  function loadVoiceWhenIdle() {
    var connection = navigator.connection;
    if (connection && connection.saveData) return;
    var idle = window.requestIdleCallback || function (f) { setTimeout(f, 1000); };
    // Through the service worker where there is one, so that it keeps the voice.
    var controlled = new Promise(function (done) {
      if (!navigator.serviceWorker || navigator.serviceWorker.controller) return done();
      navigator.serviceWorker.addEventListener("controllerchange", done);
      setTimeout(done, 10000);
    });
    setTimeout(function () {
      controlled.then(function () {
        idle(function () { voice().catch(function () {}); }, { timeout: 5000 });
      });
    }, 2000);
  }

  // A line under the picture about the learner's record, above the key strip.
  var recordNote = null;
  function noteAboutRecord(line) {
    if (!recordNote) {
      recordNote = document.createElement("p");
      recordNote.id = "record-note";
      recordNote.setAttribute("role", "status");
      recordNote.style.cssText = "flex:none;align-self:stretch;margin:0;padding:0.2em 0.5em;text-align:center;" +
        "white-space:nowrap;overflow:hidden;text-overflow:ellipsis";
      stage.insertBefore(recordNote, document.getElementById("keys"));
    }
    recordNote.textContent = line;
  }

  // The record, SQLite built for browsers, loads on its first use. Before
  // that the page looks, without it, whether this browser can keep a record
  // (the origin's private file system), whether another tab keeps it (the
  // lock taken here is held for the page's life) and whether there is one
  // yet: "none", "empty" or "kept".
  // Inside a learning platform each learner has a record of their own, named
  // by a key made from the platform's learner id (pupils may share a machine).
  var recordName = "quendolin-record";
  // A tab that has just been reloaded may still hold the lock for a moment.
  var lockWaitMilliseconds = 1500;
  var recordPlace = null;
  var recordPool = null;
  function noStorage() {
    noteAboutRecord("This browser offers no storage for the learner's record, so the suite runs without one.");
    return "none";
  }
  function probeRecord() {
    if (!recordPlace) recordPlace = (platform ? platform.learnerKey() : Promise.resolve("")).then(function (key) {
      return new Promise(function (found) { lookForRecord(key, found); });
    });
    return recordPlace;
  }
  function lookForRecord(learnerKey, found) {
    if (!window.Worker || !navigator.storage || !navigator.storage.getDirectory || learnerKey === null) {
      found(noStorage());
      return;
    }
    recordPool = learnerKey;
    var name = recordName + (learnerKey ? "-" + learnerKey : "");
    var locked = !navigator.locks ? Promise.resolve(true) : new Promise(function (granted) {
      navigator.locks.request(name, { signal: AbortSignal.timeout(lockWaitMilliseconds) }, function () {
        granted(true);
        return new Promise(function () {});
      }).catch(function () { granted(false); });
    });
    locked.then(function (held) {
      if (!held) {
        noteAboutRecord("The learner's record is in use in another tab, so this tab runs without one.");
        found("none");
        return;
      }
      navigator.storage.getDirectory().then(function (root) {
        return root.getDirectoryHandle("." + name).then(function () { found("kept"); }, function (error) {
          if (error.name === "NotFoundError") found("empty");
          else found(noStorage());
        });
      }, function () { found(noStorage()); });
    });
  }

  var record = null;
  function openRecord() {
    if (!record) record = probeRecord().then(function (place) {
      if (place === "none") return null;
      return new Promise(function (opened) {
        var script = document.createElement("script");
        // The worker learns which learner's record it keeps from its address.
        script.src = "record.js";
        script.dataset.pool = recordPool || "";
        script.onload = function () { window.quendolinRecord.opened.then(opened); };
        script.onerror = function () {
          noteAboutRecord("The learner's record could not be loaded, so the suite runs without one.");
          opened(null);
        };
        document.head.appendChild(script);
      });
    });
    return record;
  }

  return {
    canvas: canvas,
    platform: platform,
    probeRecord: probeRecord,
    openRecord: openRecord,
    recordNote: noteAboutRecord,
    toggleFullScreen: toggleFullScreen,
    onFrame: function (count) {
      if (count === 1) {
        window.quendolinFirstFrameMs = performance.now();
        status.hidden = true;
        // Keeps the page's files for starting offline, once the suite has what it
        // needs; not inside a learning platform or another page's frame, where
        // the origin serves other courses' files too.
        if (navigator.serviceWorker && !platform && window.top === window) {
          navigator.serviceWorker.register("sw.js").catch(function () {});
        }
        loadVoiceWhenIdle();
      }
    },
    onScreenLine: screenLine,
    onAnnounce: announce,
    onTextLanguage: function (lang) {
      cellLang = lang;
      screenText.lang = lang;
    },
    onScreen: function (name) {
      cellLang = englishScreens.indexOf(name) >= 0 ? "en" : "de";
      screenText.lang = cellLang;
      screenHasMessages = false;
      if (platform) platform.screenShown(name);
    },
    screenLines: function () {
      return lines.map(function (line) { return line.textContent; });
    },
    // Every update of the live region so far: when, and its messages.
    heard: function () { return heard.slice(); },
    spellKeys: spellKeys,
    onSuiteEnded: function () {
      running = false;
      if (platform) platform.suiteEnded();
      if (document.fullscreenElement) document.exitFullscreen();
      lines.forEach(function (line) { line.hidden = true; });
      ended.hidden = false;
      document.getElementById("start-again").focus();
    },
    onAbort: function () {
      running = false;
      status.hidden = false;
      status.textContent = location.protocol === "file:"
        ? "Browsers run the suite only from a web server: start ./web.sh and open the address it prints."
        : "The suite stopped with an error. Reload the page to start again.";
    },
    speak: speak,
    stopSpeech: function () {
      if (speech) speech.then(function (speaker) { speaker.stop(); }, function () {});
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };
})();
