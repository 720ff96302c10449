// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record in the page, loaded on its first use: the record
// worker (record-worker.js) keeps it with SQLite in the browser's storage,
// and this side hands it the suite's changes and questions.
"use strict";

window.quendolinRecord = (function () {
  // Whose record: a learner's key inside a learning platform, else none.
  var pool = document.currentScript ? document.currentScript.dataset.pool || "" : "";
  var worker = new Worker("record-worker.js" + (pool ? "?learner=" + encodeURIComponent(pool) : ""), { type: "module" });
  var replies = new Map();
  var lastId = 0;
  // A worker that has failed answers nothing more: questions get no rows at once.
  var gone = false;

  function answerAll() {
    gone = true;
    replies.forEach(function (reply) { reply([]); });
    replies.clear();
  }

  var store = {
    write: function (op, values) {
      if (!gone) worker.postMessage({ op: op, values: values });
    },
    ask: function (op, values) {
      return new Promise(function (reply) {
        if (gone) {
          reply([]);
          return;
        }
        var id = ++lastId;
        replies.set(id, reply);
        worker.postMessage({ op: op, values: values, id: id });
      });
    },
    close: function () {
      worker.terminate();
      answerAll();
    }
  };

  var opened = new Promise(function (settle) {
    worker.onmessage = function (event) {
      var message = event.data;
      if (message.kind === "opened") {
        settle(store);
      } else if (message.kind === "refused") {
        worker.terminate();
        Module.recordNote(message.line);
        settle(null);
      } else if (message.kind === "notice") {
        Module.recordNote(message.line);
      } else if (message.kind === "reply") {
        var reply = replies.get(message.id);
        replies.delete(message.id);
        if (reply) reply(message.rows);
      }
    };
    worker.onerror = function (event) {
      event.preventDefault();
      console.warn("record: " + event.message);
      worker.terminate();
      answerAll();
      Module.recordNote("The learner's record could not be loaded, so the suite runs without one.");
      settle(null);
    };
  });

  return { opened: opened, store: store };
})();
