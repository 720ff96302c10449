// SPDX-License-Identifier: GPL-3.0-or-later
// The key strip under the picture, for touch screens: the keys the screen in
// view answers, labelled as the suite's legends label them. A tap sends the
// keydown a keyboard would, down the same path; on the typing quiz a text
// field brings up the device's keyboard and turns what it types into keys.
"use strict";

(function () {
  var strip = document.getElementById("keys");
  var toggle = document.getElementById("show-keys");

  function key(name, code, alt) {
    return { key: name, code: code || name, altKey: !!alt };
  }
  var keys = {
    f1: key("F1"), f2: key("F2"), f3: key("F3"), f4: key("F4"), f5: key("F5"),
    f6: key("F6"), f7: key("F7"), f8: key("F8"), f9: key("F9"), f10: key("F10"),
    "\u2191": key("ArrowUp"), "\u2193": key("ArrowDown"), "\u2192": key("ArrowRight"),
    "\u2190": key("ArrowLeft"),
    PgUp: key("PageUp"), PgDn: key("PageDown"), Enter: key("Enter"), Esc: key("Escape"),
    "+": key("+", "NumpadAdd"), "\u2212": key("-", "NumpadSubtract"), s: key("s", "KeyS"),
    w: key("w", "KeyW"),
    // The quiz takes Alt with a, o, u and s for the German letters.
    "\u00e4": key("a", "KeyA", true), "\u00f6": key("o", "KeyO", true),
    "\u00fc": key("u", "KeyU", true), "\u00df": key("s", "KeyS", true),
    // Mesurio's game takes its four answers by number.
    "1": key("1", "Digit1"), "2": key("2", "Digit2"), "3": key("3", "Digit3"), "4": key("4", "Digit4")
  };
  var typing = "typing";  // the text field's place among the keys
  // Any key but Enter and Esc moves on in the menu, the panels and the word list.
  var screens = {
    mainMenu: ["\u2192", "Enter", "s", "Esc"],
    clockScreen: ["f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "w", "+", "\u2212", "s", "Enter", "Esc"],
    timeBox: ["\u2191", "\u2193", "Enter", "Esc"],
    clockHelp: ["PgUp", "PgDn", "Esc"],
    gameSettings: ["\u2193", "f7", "f8", "f9", "Enter", "Esc"],
    setTheClockGame: ["f4", "f5", "f6", "f7", "+", "\u2212", "Enter", "Esc"],
    quizTyping: [typing, "\u00e4", "\u00f6", "\u00fc", "\u00df", "f7", "f10", "Esc"],
    quizChoosing: ["\u2193", "Enter", "f7", "Esc"],
    reportCard: ["f1", "f9", "Enter"],
    calendar: ["f1", "f2", "f4", "f5", "f6", "f7", "f8", "f9", "+", "\u2212", "Esc"],
    dateEntry: ["\u2191", "\u2193", "PgUp", "PgDn", "Enter", "Esc"],
    conversionMenu: ["\u2191", "\u2193", "PgUp", "PgDn", "Enter", "f1", "f2", "f7", "f8", "f10", "Esc"],
    conversionTable: ["\u2191", "\u2193", "PgUp", "PgDn", "Enter", "f1", "f2", "f7", "f8", "f10", "Esc"],
    rateDialog: ["\u2191", "\u2193", "PgUp", "PgDn", "Enter", "Esc"],
    findTheDaySettings: ["f7", "f5", "f6", "f8", "Enter", "Esc"],
    findTheDay: ["\u2190", "\u2192", "\u2191", "\u2193", "PgUp", "PgDn", "Enter", "f7", "Esc"],
    measuresGameSettings: ["f7", "f6", "Enter", "Esc"],
    measuresGame: ["1", "2", "3", "4", "\u2191", "\u2193", "Enter", "f7", "Esc"],
    measuresGameTyping: [typing, "Enter", "f7", "Esc"],
    pages: ["Enter", "Esc"]
  };

  // Keys that count on a screen only as its legend names them: f7 on the
  // panel of "Stell die Uhr!" but not the quiz's; in "Finde den Tag!" the
  // page keys only where the month is to be found, up and down not for a weekday.
  var whenNamed = { gameSettings: ["f7"], findTheDay: ["\u2191", "\u2193", "PgUp", "PgDn"] };
  // Keys whose meaning is not the one the legend in view gives them: the
  // time box stands over the clock's legend, the card over the game's.
  var unnamed = { timeBox: ["\u2191", "\u2193", "Enter", "Esc"], reportCard: ["Enter"] };

  function press(init) {
    window.dispatchEvent(new KeyboardEvent("keydown", {
      key: init.key, code: init.code, altKey: init.altKey, bubbles: true, cancelable: true
    }));
  }

  // The device keyboard's text, character by character. A physical key in the
  // field reaches the suite as a keydown, which keeps it out of the field.
  var field = document.createElement("input");
  field.type = "text";
  field.placeholder = "Type here";
  field.setAttribute("aria-label", "Type the answer");
  field.lang = "en";
  ["autocomplete", "autocorrect", "autocapitalize", "spellcheck"].forEach(function (name) {
    field.setAttribute(name, name === "spellcheck" ? "false" : "off");
  });
  var sent = [];  // the field's characters the suite has been sent
  var composing = false;
  function clearField() {
    field.value = "";
    sent = [];
  }
  field.addEventListener("compositionstart", function () { composing = true; });
  field.addEventListener("compositionend", function () {
    composing = false;
    clearField();
  });
  field.addEventListener("input", function () {
    // A composing keyboard rewrites the word as it goes: what differs from
    // what was sent is taken back with Backspace and typed anew.
    var text = Array.from(field.value);
    var same = 0;
    while (same < sent.length && same < text.length && sent[same] === text[same]) same++;
    for (var i = same; i < sent.length; i++) press({ key: "Backspace", code: "Backspace", altKey: false });
    for (var c of text.slice(same)) press({ key: c, code: "", altKey: false });
    sent = text;
    if (!composing) clearField();
  });

  // Each key's name for a screen reader, and how the legends write it: the
  // name then takes the meaning the screen's legend gives the key.
  var names = {
    "\u2191": "Pfeil nach oben", "\u2193": "Pfeil nach unten", "\u2192": "Pfeil nach rechts", "\u2190": "Pfeil nach links",
    PgUp: "Bild auf", PgDn: "Bild ab", Enter: "Eingabetaste", Esc: "Escape-Taste", "+": "Plus", "\u2212": "Minus",
    "\u00e4": "\u00e4", "\u00f6": "\u00f6", "\u00fc": "\u00fc", "\u00df": "\u00df"
  };
  var inLegend = { Enter: "Enter", Esc: "(?:\\{?ESC\\}?|Esc)", "+": "\\+", "\u2212": "-", s: "s(?= *=)", w: "w(?= *=)" };
  // The key, an optional "=", then its meaning up to a wider gap.
  function legendEntry(label) {
    var written = inLegend[label] || (/^f\d+$/.test(label) ? label : null);
    if (!written) return null;
    var legend = new RegExp("(?:^|\\s)" + written + "(?![\\w-])(?: *= *| +)(\\S+(?: \\S+)*)");
    var lines = Module.screenLines();
    for (var i = 0; i < lines.length; i++) {
      var found = legend.exec(lines[i]);
      if (found) return found[1];
    }
    return null;
  }
  function nameOf(label) {
    var name = names[label] || "Taste " + label;
    if ((unnamed[screen] || []).indexOf(label) >= 0) return name;
    var meaning = legendEntry(label);
    return meaning ? name + ": " + meaning : name;
  }

  // Buttons never take the focus: keys from a keyboard go where they went,
  // and the text field keeps the device keyboard up.
  function keepFocus(event) { event.preventDefault(); }
  function button(label) {
    var b = document.createElement("button");
    b.type = "button";
    b.tabIndex = -1;
    b.textContent = label;
    b.dataset.key = label;
    b.addEventListener("pointerdown", keepFocus);
    b.addEventListener("mousedown", keepFocus);
    b.addEventListener("click", function () { press(keys[label]); });
    return b;
  }

  function nameKeys() {
    strip.querySelectorAll("button").forEach(function (b) { b.setAttribute("aria-label", nameOf(b.dataset.key)); });
  }

  var screen = null;
  var offered = [];
  // Whether a line of the screen's text names the key.
  var asWritten = { PgUp: "PgUp", PgDn: "PgDn|PgDown" };
  function named(label) {
    var written = asWritten[label] || inLegend[label] || label;
    var key = new RegExp("(?:^|\\s)(?:" + written + ")(?![\\w-])");
    return Module.screenLines().some(function (line) { return key.test(line); });
  }
  function offeredKeys() {
    var conditional = whenNamed[screen] || [];
    return (screens[screen] || []).filter(function (label) {
      return conditional.indexOf(label) < 0 || named(label);
    });
  }
  function showKeys() {
    var labels = offered = offeredKeys();
    if (!strip.hidden) fitStrip();
    strip.replaceChildren.apply(strip, labels.map(function (label) {
      return label === typing ? field : button(label);
    }));
    nameKeys();
    if (labels.indexOf(typing) >= 0 && !strip.hidden) field.focus({ preventScroll: true });
    else field.blur();
  }

  // As many rows as the screen's keys take at this width: keys 56 px and
  // gaps 6 px wide, the text field three keys wide. (Upright, where the
  // strip's height changes with the screen, the picture stands at the top
  // of its place and stays put.)
  function fitStrip() {
    var perRow = Math.max(1, Math.floor((strip.clientWidth - 12 + 6) / 62));
    var used = 0, rows = 1;
    offered.forEach(function (label) {
      var width = Math.min(label === typing ? 3 : 1, perRow);
      if (used + width > perRow) {
        rows++;
        used = 0;
      }
      used += width;
    });
    strip.style.height = rows * 48 + (rows - 1) * 6 + 12 + "px";
  }
  new ResizeObserver(fitStrip).observe(document.getElementById("stage"));

  function setShown(shown) {
    strip.hidden = !shown;
    toggle.setAttribute("aria-pressed", String(shown));
    if (shown) fitStrip();
    showKeys();
  }
  var remembered = null;
  try { remembered = localStorage.getItem("quendolin-keys"); } catch (e) {}
  var touch = navigator.maxTouchPoints > 0 || window.matchMedia("(any-pointer: coarse)").matches;
  setShown(remembered ? remembered === "shown" : touch);
  toggle.addEventListener("click", function () {
    toggle.blur();
    setShown(strip.hidden);
    try { localStorage.setItem("quendolin-keys", strip.hidden ? "hidden" : "shown"); } catch (e) {}
  });

  var pageScreen = Module.onScreen;
  Module.onScreen = function (name) {
    pageScreen(name);
    screen = name;
    showKeys();
  };
  // The legends come with the screen's text, which may follow the screen.
  var pageLine = Module.onScreenLine;
  var naming = 0;
  Module.onScreenLine = function (row, text) {
    pageLine(row, text);
    if (!naming) naming = setTimeout(function () {
      naming = 0;
      if (offeredKeys().join() !== offered.join()) showKeys();
      else nameKeys();
    }, 0);
  };
  var pageEnded = Module.onSuiteEnded;
  Module.onSuiteEnded = function () {
    Module.onScreen(null);
    pageEnded();
  };
})();
