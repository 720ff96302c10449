// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record inside a school's learning platform: every answer and
// finished game goes both to the platform (web/platform.js, which reports
// them to the gradebook) and to the learner's record in this browser, where
// the page keeps one. The settings and practice boxes the platform keeps in
// its suspend data come first, so that a learner finds them on any machine;
// the answers and games shown on the progress screen are this browser's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/web_record.h"

namespace quendolin {

class PlatformRecord final : public RecordStore {
public:
    // A record for the platform the page found, or none where it found none;
    // `local` is the browser's record of this learner, or null.
    static std::unique_ptr<PlatformRecord> find(WebRecord* local);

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
    explicit PlatformRecord(WebRecord* local) : local_(local) {}
    // A game the platform has not seen yet starts from the browser's record.
    void seed(std::string_view game);

    WebRecord* local_;
};

}  // namespace quendolin
