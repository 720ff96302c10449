// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_record.h"

#include <emscripten.h>

#include <string>

#include "host/web/web_record_messages.h"

namespace quendolin {

namespace {

// The page loads SQLite on first use: over a slow network that takes a while,
// but a page that never answers leaves the suite without a record, not stuck.
constexpr double openSeconds = 60.0;
constexpr double answerSeconds = 20.0;
// The page looks without SQLite, unless another tab is just letting go.
constexpr double findSeconds = 10.0;

}  // namespace

}  // namespace quendolin

// The page side: Module.probeRecord() (page.js) resolves to "none" where the
// page keeps no record, "empty" where it has none yet and "kept";
// Module.openRecord() loads the record worker and resolves to its store
// ({ write(op, values), ask(op, values), close() }), or to null.
// Module.quendolinHost.record holds the state: 0 opening, 1 open, 2 none;
// and the answers that wait.

// Module.quendolinHost.recordPlace: 0 while the page looks, then 1 none,
// 2 empty, 3 kept.
EM_JS(void, quendolinRecordFind, (), {
    var host = Module.quendolinHost;
    host.recordPlace = 0;
    var found = function(place) {
        host.recordPlace = place === "empty" ? 2 : place === "kept" ? 3 : 1;
        if (host.wake) host.wake();
    };
    if (!Module.probeRecord) {
        found("none");
        return;
    }
    Module.probeRecord().then(found, function() { found("none"); });
});

EM_JS(int, quendolinRecordPlace, (), { return Module.quendolinHost.recordPlace; });

EM_JS(void, quendolinRecordOpen, (), {
    var host = Module.quendolinHost;
    var record = {state: 0, store: null, replies: new Map(), lastAsk: 0};
    host.record = record;
    var settle = function(store) {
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
    Module.openRecord().then(settle, function() { settle(null); });
});

EM_JS(int, quendolinRecordState, (), { return Module.quendolinHost.record.state; });

// The page took too long: it keeps no record after all.
EM_JS(void, quendolinRecordGiveUp, (), {
    var record = Module.quendolinHost.record;
    if (record.state === 0) record.state = 2;
    if (Module.recordNote) Module.recordNote("The learner's record took too long to load, so the suite runs without one.");
});

EM_JS(void, quendolinRecordWrite, (const char* change, const char* values), {
    var store = Module.quendolinHost.record.store;
    if (store) store.write(UTF8ToString(change), JSON.parse(UTF8ToString(values)));
});

// Asks the worker; the answer waits under the returned number, encoded.
EM_JS(int, quendolinRecordAsk, (const char* question, const char* values), {
    var host = Module.quendolinHost;
    var record = host.record;
    var id = ++record.lastAsk;
    var encoder = new TextEncoder();
    record.store.ask(UTF8ToString(question), JSON.parse(UTF8ToString(values))).then(function(rows) {
        var text = "";
        rows.forEach(function(row) {
            row.forEach(function(value) { text += encoder.encode(value).length + ":" + value; });
        });
        record.replies.set(id, encoder.encode(text));
        if (host.wake) host.wake();
    });
    return id;
});

// The answer's size in bytes; -1 while it has not come.
EM_JS(int, quendolinRecordReplySize, (int id), {
    var reply = Module.quendolinHost.record.replies.get(id);
    return reply ? reply.length : -1;
});

EM_JS(void, quendolinRecordTakeReply, (int id, char* buffer), {
    var replies = Module.quendolinHost.record.replies;
    HEAPU8.set(replies.get(id), buffer);
    replies.delete(id);
});

EM_JS(void, quendolinRecordForget, (int id), {
    var record = Module.quendolinHost.record;
    record.replies.delete(id);
});

namespace quendolin {

std::unique_ptr<WebRecord> WebRecord::find(PageWait wait) {
    quendolinRecordFind();
    if (!wait([] { return quendolinRecordPlace() != 0; }, findSeconds)) return nullptr;
    const int place = quendolinRecordPlace();
    if (place != 2 && place != 3) return nullptr;
    std::unique_ptr<WebRecord> record(new WebRecord(std::move(wait), place == 2 ? State::notMade : State::closed));
    // A record that is there is opened now, so that one the suite cannot use
    // leaves it without a record, as in the window.
    if (place == 3 && !record->opened()) return nullptr;
    return record;
}

bool WebRecord::opened() {
    if (state_ == State::open) return true;
    if (state_ == State::failed) return false;
    quendolinRecordOpen();
    if (!wait_([] { return quendolinRecordState() != 0; }, openSeconds)) quendolinRecordGiveUp();
    state_ = quendolinRecordState() == 1 ? State::open : State::failed;
    return state_ == State::open;
}

WebRecord::~WebRecord() = default;

void WebRecord::write(const char* change, const std::string& values) {
    if (opened()) quendolinRecordWrite(change, values.c_str());
}

std::vector<std::vector<std::string>> WebRecord::ask(const char* question, const std::string& values,
                                                    std::size_t width) {
    if (!readable()) return {};
    const int id = quendolinRecordAsk(question, values.c_str());
    if (!wait_([id] { return quendolinRecordReplySize(id) >= 0; }, answerSeconds)) {
        quendolinRecordForget(id);
        return {};
    }
    std::string reply(static_cast<std::size_t>(quendolinRecordReplySize(id)), '\0');
    quendolinRecordTakeReply(id, reply.data());
    return splitReply(reply, width).value_or(std::vector<std::vector<std::string>>{});
}

void WebRecord::answerJudged(const RecordedAnswer& answer) { write("answer", answerValues(answer)); }

void WebRecord::gameFinished(const FinishedGame& game) { write("game", gameValues(game)); }

void WebRecord::keepSetting(std::string_view key, std::string_view value) {
    write("setting", JsonValues().text(key).text(value).array());
}

std::optional<std::string> WebRecord::setting(std::string_view key) {
    const auto rows = ask("settingValue", JsonValues().text(key).array(), 1);
    if (rows.empty()) return std::nullopt;
    return rows.front().front();
}

std::vector<PracticeBox> WebRecord::practiceBoxes(std::string_view game) {
    std::vector<PracticeBox> boxes;
    for (const auto& row : ask("boxes", JsonValues().text(game).array(), 3)) {
        boxes.push_back({row[0], static_cast<int>(wholeNumber(row[1])), wholeNumber(row[2])});
    }
    return boxes;
}

void WebRecord::keepPracticeBox(std::string_view game, const PracticeBox& box) {
    write("box", JsonValues().text(game).text(box.timeKind).number(static_cast<long long>(box.box))
                     .number(box.dueAfter).array());
}

long long WebRecord::answerCount(std::string_view game) {
    const auto rows = ask("count", JsonValues().text(game).array(), 1);
    return rows.empty() ? 0 : wholeNumber(rows.front().front());
}

std::vector<RecordedAnswer> WebRecord::answers() {
    std::vector<RecordedAnswer> answers;
    for (const auto& row : ask("answers", "[]", answerColumns)) answers.push_back(answerFromRow(row));
    return answers;
}

std::vector<FinishedGame> WebRecord::games() {
    std::vector<FinishedGame> games;
    for (const auto& row : ask("games", "[]", gameColumns)) games.push_back(gameFromRow(row));
    return games;
}

}  // namespace quendolin
