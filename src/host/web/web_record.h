// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record in the web page: the page's record worker (SQLite in
// the origin's private file system) answers, the suite waits for it while the
// page runs on. SQLite loads when the suite first asks for the record if
// one is there, and otherwise with the first write: a learner without a
// record yet costs no download until an answer is kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/record.h"

namespace quendolin {

// Lets the page run until done() or until `seconds` have passed; true when done.
using PageWait = std::function<bool(const std::function<bool()>& done, double seconds)>;

class WebRecord final : public RecordStore {
public:
    // The record the page keeps, or none where it keeps none (the page then
    // says why in a line under the picture): asked of the page without SQLite.
    static std::unique_ptr<WebRecord> find(PageWait wait);
    ~WebRecord();
    WebRecord(const WebRecord&) = delete;
    WebRecord& operator=(const WebRecord&) = delete;

    void answerJudged(const RecordedAnswer& answer) override;
    void gameFinished(const FinishedGame& game) override;
    void keepSetting(std::string_view key, std::string_view value) override;
    std::optional<std::string> setting(std::string_view key) override;
    std::vector<PracticeBox> practiceBoxes(std::string_view game) override;
    void keepPracticeBox(std::string_view game, const PracticeBox& box) override;
    long long answerCount(std::string_view game) override;
    std::vector<RecordedAnswer> answers() override;
    std::vector<FinishedGame> games() override;

private:
    enum class State { notMade, closed, open, failed };
    WebRecord(PageWait wait, State state) : wait_(std::move(wait)), state_(state) {}
    // Opens the record on its first use; false where it could not be opened.
    bool opened();
    // A read of a record that may be there.
    bool readable() { return state_ != State::notMade && opened(); }
    // The rows of a question to the worker, each `width` values as text.
    std::vector<std::vector<std::string>> ask(const char* question, const std::string& values, std::size_t width);
    void write(const char* change, const std::string& values);

    PageWait wait_;
    State state_;
};

}  // namespace quendolin
