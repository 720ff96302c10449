// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_platform.h"

#include <cstdlib>

#include "host/web/web_record_messages.h"

// The page's side, in web/library-platform.js: Module.platform
// (web/platform.js), null outside a learning platform. Its calls are
// synchronous.
extern "C" {
int quendolinPlatformFound();
void quendolinPlatformCall(const char* what, const char* values);
void quendolinPlatformKeepSetting(const char* key, const char* value);
char* quendolinPlatformSetting(const char* key);
int quendolinPlatformKnows(const char* game);
void quendolinPlatformSeed(const char* game, double count, const char* boxes);
char* quendolinPlatformBoxes(const char* game);
void quendolinPlatformKeepBox(const char* game, const char* kind, int box, double dueAfter);
double quendolinPlatformAnswerCount(const char* game);
}

namespace quendolin {

namespace {

std::string taken(char* text) {
    std::string value = text == nullptr ? std::string() : std::string(text);
    std::free(text);
    return value;
}

}  // namespace

std::unique_ptr<PlatformRecord> PlatformRecord::find(WebRecord* local) {
    if (quendolinPlatformFound() == 0) return nullptr;
    return std::unique_ptr<PlatformRecord>(new PlatformRecord(local));
}

void PlatformRecord::answerJudged(const RecordedAnswer& answer) {
    if (local_) local_->answerJudged(answer);
    quendolinPlatformCall("answerJudged", answerValues(answer).c_str());
}

void PlatformRecord::gameFinished(const FinishedGame& game) {
    if (local_) local_->gameFinished(game);
    quendolinPlatformCall("gameFinished", gameValues(game).c_str());
}

void PlatformRecord::keepSetting(std::string_view key, std::string_view value) {
    if (local_) local_->keepSetting(key, value);
    quendolinPlatformKeepSetting(std::string(key).c_str(), std::string(value).c_str());
}

std::optional<std::string> PlatformRecord::setting(std::string_view key) {
    char* kept = quendolinPlatformSetting(std::string(key).c_str());
    if (kept != nullptr) return taken(kept);
    return local_ ? local_->setting(key) : std::nullopt;
}

void PlatformRecord::seed(std::string_view game) {
    const std::string name(game);
    if (quendolinPlatformKnows(name.c_str()) != 0) return;
    long long count = 0;
    JsonValues boxes;
    if (local_) {
        count = local_->answerCount(game);
        for (const PracticeBox& box : local_->practiceBoxes(game)) {
            boxes.nested(JsonValues().text(box.timeKind).number(static_cast<long long>(box.box)).number(box.dueAfter));
        }
    }
    quendolinPlatformSeed(name.c_str(), static_cast<double>(count), boxes.array().c_str());
}

std::vector<PracticeBox> PlatformRecord::practiceBoxes(std::string_view game) {
    seed(game);
    std::vector<PracticeBox> boxes;
    const std::string reply = taken(quendolinPlatformBoxes(std::string(game).c_str()));
    for (const auto& row : splitReply(reply, 3).value_or(std::vector<std::vector<std::string>>{})) {
        boxes.push_back({row[0], static_cast<int>(replyWholeNumber(row[1])), replyWholeNumber(row[2])});
    }
    return boxes;
}

void PlatformRecord::keepPracticeBox(std::string_view game, const PracticeBox& box) {
    seed(game);
    if (local_) local_->keepPracticeBox(game, box);
    quendolinPlatformKeepBox(std::string(game).c_str(), box.timeKind.c_str(), box.box,
                             static_cast<double>(box.dueAfter));
}

long long PlatformRecord::answerCount(std::string_view game) {
    seed(game);
    return static_cast<long long>(quendolinPlatformAnswerCount(std::string(game).c_str()));
}

std::vector<RecordedAnswer> PlatformRecord::answers() { return local_ ? local_->answers() : std::vector<RecordedAnswer>{}; }

std::vector<FinishedGame> PlatformRecord::games() { return local_ ? local_->games() : std::vector<FinishedGame>{}; }

}  // namespace quendolin
