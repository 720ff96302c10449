// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the learner's record (src/host/web/web_record.cpp),
// linked into quendolin.js as an Emscripten library.
//
// Module.probeRecord() (page.js) resolves to "none" where the page keeps no
// record, "empty" where it has none yet and "kept"; Module.openRecord()
// loads the record worker and resolves to its store ({ write(op, values),
// ask(op, values), close() }), or to null. Module.quendolinHost.record holds
// the state: 0 opening, 1 open, 2 none; and the answers that wait.
mergeInto(LibraryManager.library, {
  // Module.quendolinHost.recordPlace: 0 while the page looks, then 1 none,
  // 2 empty, 3 kept.
  quendolinRecordFind: function () {
    var host = Module.quendolinHost;
    host.recordPlace = 0;
    var found = function (place) {
      host.recordPlace = place === "empty" ? 2 : place === "kept" ? 3 : 1;
      if (host.wake) host.wake();
    };
    if (!Module.probeRecord) {
      found("none");
      return;
    }
    Module.probeRecord().then(found, function () { found("none"); });
  },

  quendolinRecordPlace: function () { return Module.quendolinHost.recordPlace; },

  quendolinRecordOpen: function () {
    var host = Module.quendolinHost;
    var record = { state: 0, store: null, replies: new Map(), lastAsk: 0 };
    host.record = record;
    var settle = function (store) {
      if (record.state !== 0) {
        if (store) store.close();
        return;
      }
      record.store = store;
      record.state = store ? 1 : 2;
      if (host.wake) host.wake();
    };
    if (!Module.openRecord) {
      settle(null);
      return;
    }
    Module.openRecord().then(settle, function () { settle(null); });
  },

  quendolinRecordState: function () { return Module.quendolinHost.record.state; },

  // The page took too long: it keeps no record after all.
  quendolinRecordGiveUp: function () {
    var record = Module.quendolinHost.record;
    if (record.state === 0) record.state = 2;
    if (Module.recordNote) Module.recordNote("The learner's record took too long to load, so the suite runs without one.");
  },

  quendolinRecordWrite: function (change, values) {
    var store = Module.quendolinHost.record.store;
    if (store) store.write(UTF8ToString(change), JSON.parse(UTF8ToString(values)));
  },

  // Asks the worker; the answer waits under the returned number, encoded.
  quendolinRecordAsk: function (question, values) {
    var host = Module.quendolinHost;
    var record = host.record;
    var id = ++record.lastAsk;
    var encoder = new TextEncoder();
    record.store.ask(UTF8ToString(question), JSON.parse(UTF8ToString(values))).then(function (rows) {
      var text = "";
      rows.forEach(function (row) {
        row.forEach(function (value) { text += encoder.encode(value).length + ":" + value; });
      });
      record.replies.set(id, encoder.encode(text));
      if (host.wake) host.wake();
    });
    return id;
  },

  // The answer's size in bytes; -1 while it has not come.
  quendolinRecordReplySize: function (id) {
    var reply = Module.quendolinHost.record.replies.get(id);
    return reply ? reply.length : -1;
  },

  quendolinRecordTakeReply: function (id, buffer) {
    var replies = Module.quendolinHost.record.replies;
    HEAPU8.set(replies.get(id), buffer);
    replies.delete(id);
  },

  quendolinRecordForget: function (id) {
    var record = Module.quendolinHost.record;
    record.replies.delete(id);
  },
});
