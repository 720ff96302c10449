// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_platform.h"

#include <emscripten.h>

#include <cstdlib>

#include "host/web/web_record_messages.h"

// The page side is Module.platform (web/platform.js): null outside a
// learning platform. Its calls are synchronous.

EM_JS(int, quendolinPlatformFound, (), {
    if (!Module.platform) return 0;
    // A text handed to the suite, in memory of its own that it frees.
    Module.platform.newText = function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var memory = _malloc(size);
        stringToUTF8(text, memory, size);
        return memory;
    };
    return 1;
});

EM_JS(void, quendolinPlatformCall, (const char* what, const char* values), {
    Module.platform[UTF8ToString(what)](JSON.parse(UTF8ToString(values)));
});

EM_JS(void, quendolinPlatformKeepSetting, (const char* key, const char* value), {
    Module.platform.keepSetting(UTF8ToString(key), UTF8ToString(value));
});

// The setting's value, to be freed by the caller; null where none is kept.
EM_JS(char*, quendolinPlatformSetting, (const char* key), {
    var value = Module.platform.setting(UTF8ToString(key));
    return value === null ? 0 : Module.platform.newText(value);
});

EM_JS(int, quendolinPlatformKnows, (const char* game), { return Module.platform.knows(UTF8ToString(game)) ? 1 : 0; });

EM_JS(void, quendolinPlatformSeed, (const char* game, double count, const char* boxes), {
    Module.platform.seed(UTF8ToString(game), count, JSON.parse(UTF8ToString(boxes)));
});

// A game's boxes as "LENGTH:TEXT" fields, three to a box; freed by the caller.
EM_JS(char*, quendolinPlatformBoxes, (const char* game), {
    var encoder = new TextEncoder();
    var text = "";
    Module.platform.boxes(UTF8ToString(game)).forEach(function(box) {
        box.forEach(function(value) {
            value = String(value);
            text += encoder.encode(value).length + ":" + value;
        });
    });
    return Module.platform.newText(text);
});

EM_JS(void, quendolinPlatformKeepBox, (const char* game, const char* kind, int box, double dueAfter), {
    Module.platform.keepBox(UTF8ToString(game), UTF8ToString(kind), box, dueAfter);
});

EM_JS(double, quendolinPlatformAnswerCount, (const char* game), {
    return Module.platform.answerCount(UTF8ToString(game));
});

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
        boxes.push_back({row[0], static_cast<int>(wholeNumber(row[1])), wholeNumber(row[2])});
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
