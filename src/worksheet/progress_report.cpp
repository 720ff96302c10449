// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/progress_report.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/cp437.h"

namespace quendolin {

namespace {

// A field quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string numberText(const std::optional<int>& number) { return number ? std::to_string(*number) : std::string(); }

// The asked time "H:MM", or the asked date of a game that asks dates.
std::string askedText(const RecordedAnswer& a) {
    if (!a.askedHour || !a.askedMinute) return a.askedDate;
    char asked[32];
    // Records of earlier versions keep a 12-hour game's midnight hour as 24.
    std::snprintf(asked, sizeof asked, "%d:%02d", *a.askedHour % 24, *a.askedMinute);
    return asked;
}

std::string timeText(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

std::string progressCsv(const std::vector<RecordedAnswer>& answers) {
    // The columns are named in English; the words of the games, modes,
    // practice, kinds and rounds are the German of the screens.
    std::string csv = "time,game,mode,level,clock,sprechweise,practice,asked,kind,answer,right,wrong_count,wrong_input,"
                      "seconds,round\r\n";
    for (const RecordedAnswer& a : answers) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", a.seconds);
        const std::vector<std::string> fields = {timeText(a.at),
                                                 germanUtf8(gameWords, a.game),
                                                 germanUtf8(modeWords, a.mode),
                                                 numberText(a.level),
                                                 numberText(a.clockHours),
                                                 a.sprechweise,
                                                 germanUtf8(practiceWords, a.practice),
                                                 askedText(a),
                                                 cp437ToUtf8(germanKindName(a.timeKind)),
                                                 a.answer,
                                                 a.right ? "1" : "0",
                                                 std::to_string(a.wrongCount),
                                                 a.wrongInput,
                                                 seconds,
                                                 germanUtf8(roundWords, a.round)};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) csv += ',';
            csv += csvField(fields[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

ProgressReport progressReportOf(RecordStore& store, bool allGames, const CivilTime& today) {
    ProgressReport report{progressFrom(store, std::nullopt, today), {}, allGames};
    if (allGames) {
        report.games = store.games();
        return report;
    }
    // The last games of each game, merged by their time, the last of them kept.
    for (const RecordWord& game : gameWords) {
        for (FinishedGame& finished : store.lastGames(game.record, reportGamesShown)) report.games.push_back(std::move(finished));
    }
    std::stable_sort(report.games.begin(), report.games.end(), [](const FinishedGame& a, const FinishedGame& b) {
        return timeText(a.at) < timeText(b.at);
    });
    if (report.games.size() > static_cast<std::size_t>(reportGamesShown))
        report.games.erase(report.games.begin(), report.games.end() - reportGamesShown);
    return report;
}

}  // namespace quendolin
