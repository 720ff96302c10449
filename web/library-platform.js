// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the record inside a learning platform
// (src/host/web/web_platform.cpp), linked into quendolin.js as an Emscripten
// library. It calls Module.platform (web/platform.js), null outside a
// learning platform, whose calls are synchronous.
mergeInto(LibraryManager.library, {
  quendolinPlatformFound__deps: ["malloc"],
  quendolinPlatformFound: function () {
    if (!Module.platform) return 0;
    // A text handed to the suite, in memory of its own that it frees.
    Module.platform.newText = function (text) {
      var size = lengthBytesUTF8(text) + 1;
      var memory = _malloc(size);
      stringToUTF8(text, memory, size);
      return memory;
    };
    return 1;
  },

  quendolinPlatformCall: function (what, values) {
    Module.platform[UTF8ToString(what)](JSON.parse(UTF8ToString(values)));
  },

  quendolinPlatformKeepSetting: function (key, value) {
    Module.platform.keepSetting(UTF8ToString(key), UTF8ToString(value));
  },

  // The setting's value, to be freed by the caller; null where none is kept.
  quendolinPlatformSetting: function (key) {
    var value = Module.platform.setting(UTF8ToString(key));
    return value === null ? 0 : Module.platform.newText(value);
  },

  quendolinPlatformKnows: function (game) { return Module.platform.knows(UTF8ToString(game)) ? 1 : 0; },

  quendolinPlatformSeed: function (game, count, boxes) {
    Module.platform.seed(UTF8ToString(game), count, JSON.parse(UTF8ToString(boxes)));
  },

  // A game's boxes as "LENGTH:TEXT" fields, three to a box; freed by the caller.
  quendolinPlatformBoxes: function (game) {
    var encoder = new TextEncoder();
    var text = "";
    Module.platform.boxes(UTF8ToString(game)).forEach(function (box) {
      box.forEach(function (value) {
        value = String(value);
        text += encoder.encode(value).length + ":" + value;
      });
    });
    return Module.platform.newText(text);
  },

  quendolinPlatformKeepBox: function (game, kind, box, dueAfter) {
    Module.platform.keepBox(UTF8ToString(game), UTF8ToString(kind), box, dueAfter);
  },

  quendolinPlatformAnswerCount: function (game) {
    return Module.platform.answerCount(UTF8ToString(game));
  },
});
