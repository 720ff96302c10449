// SPDX-License-Identifier: GPL-3.0-or-later
#include "record.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace quendolin {

namespace {

bool among(const std::vector<std::string_view>& games, std::string_view game) {
    return games.empty() || std::find(games.begin(), games.end(), game) != games.end();
}

}  // namespace

long long daysSince1970(const CivilTime& time) {
    using namespace std::chrono;
    return sys_days{year{time.year} / time.month / time.day}.time_since_epoch().count();
}

std::vector<FinishedGame> RecordStore::lastGames(std::string_view game, int count) {
    std::vector<FinishedGame> last;
    for (FinishedGame& finished : games()) {
        if (finished.game == game) last.push_back(std::move(finished));
    }
    if (last.size() > static_cast<std::size_t>(count)) last.erase(last.begin(), last.end() - count);
    return last;
}

std::vector<KindTotal> RecordStore::kindTotals(const std::vector<std::string_view>& games) {
    std::map<std::string, KindTotal> totals;
    for (const RecordedAnswer& answer : answers()) {
        if (!among(games, answer.game)) continue;
        KindTotal& total = totals[answer.timeKind];
        total.kind = answer.timeKind;
        ++total.asked;
        total.right += answer.right ? 1 : 0;
    }
    std::vector<KindTotal> list;
    for (auto& [kind, total] : totals) list.push_back(std::move(total));
    return list;
}

std::vector<DaySeconds> RecordStore::daySeconds(const std::vector<std::string_view>& games, long long fromDay) {
    std::map<long long, double> days;
    for (const RecordedAnswer& answer : answers()) {
        const long long day = daysSince1970(answer.at);
        if (among(games, answer.game) && day >= fromDay) days[day] += answer.seconds;
    }
    std::vector<DaySeconds> list;
    for (const auto& [day, seconds] : days) list.push_back({day, seconds});
    return list;
}

void Record::answerJudged(RecordedAnswer answer) {
    if (RecordStore* store = host_.recordStore()) {
        answer.at = host_.civilTime();
        store->answerJudged(answer);
    }
}

void Record::gameFinished(FinishedGame game) {
    if (RecordStore* store = host_.recordStore()) {
        game.at = host_.civilTime();
        store->gameFinished(game);
    }
}

void Record::keepSetting(std::string_view key, std::string_view value) {
    if (RecordStore* store = host_.recordStore()) store->keepSetting(key, value);
}

std::optional<std::string> Record::setting(std::string_view key) {
    RecordStore* store = host_.recordStore();
    return store ? store->setting(key) : std::nullopt;
}

std::vector<PracticeBox> Record::practiceBoxes(std::string_view game) {
    RecordStore* store = host_.recordStore();
    return store ? store->practiceBoxes(game) : std::vector<PracticeBox>{};
}

void Record::keepPracticeBox(std::string_view game, const PracticeBox& box) {
    if (RecordStore* store = host_.recordStore()) store->keepPracticeBox(game, box);
}

long long Record::answerCount(std::string_view game) {
    RecordStore* store = host_.recordStore();
    return store ? store->answerCount(game) : 0;
}

std::vector<RecordedAnswer> Record::answers() {
    RecordStore* store = host_.recordStore();
    return store ? store->answers() : std::vector<RecordedAnswer>{};
}

std::vector<FinishedGame> Record::games() {
    RecordStore* store = host_.recordStore();
    return store ? store->games() : std::vector<FinishedGame>{};
}

}  // namespace quendolin
