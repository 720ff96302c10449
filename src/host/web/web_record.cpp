// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_record.h"

#include <string>

#include "host/web/web_record_messages.h"

// The page's side, in web/library-record.js.
extern "C" {
void quendolinRecordFind();
int quendolinRecordPlace();
void quendolinRecordOpen();
int quendolinRecordState();
void quendolinRecordGiveUp();
void quendolinRecordWrite(const char* change, const char* values);
int quendolinRecordAsk(const char* question, const char* values);
int quendolinRecordReplySize(int id);
void quendolinRecordTakeReply(int id, char* buffer);
void quendolinRecordForget(int id);
}

namespace quendolin {

namespace {

// The page loads SQLite on first use: over a slow network that takes a while,
// but a page that never answers leaves the suite without a record, not stuck.
constexpr double openSeconds = 60.0;
constexpr double answerSeconds = 20.0;
// The page looks without SQLite, unless another tab is just letting go.
constexpr double findSeconds = 10.0;

}  // namespace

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
        boxes.push_back({row[0], static_cast<int>(replyWholeNumber(row[1])), replyWholeNumber(row[2])});
    }
    return boxes;
}

void WebRecord::keepPracticeBox(std::string_view game, const PracticeBox& box) {
    write("box", JsonValues().text(game).text(box.timeKind).number(static_cast<long long>(box.box))
                     .number(box.dueAfter).array());
}

long long WebRecord::answerCount(std::string_view game) {
    const auto rows = ask("count", JsonValues().text(game).array(), 1);
    return rows.empty() ? 0 : replyWholeNumber(rows.front().front());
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
