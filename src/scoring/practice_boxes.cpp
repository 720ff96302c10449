// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/practice_boxes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "device/device.h"

namespace quendolin {

namespace {

// The boxes of a game while the suite runs without a record.
struct PracticeMemory {
    std::map<std::string, PracticeBox, std::less<>> boxes;
    long long answers = 0;
};
std::map<std::string, PracticeMemory, std::less<>>& practiceMemory() {
    static std::map<std::string, PracticeMemory, std::less<>> memory;
    return memory;
}

// The answers judged so far: the clock the boxes fall due by.
long long practiceClock(Device& device, std::string_view game) {
    if (device.record.kept()) return device.record.answerCount(game);
    return practiceMemory()[std::string(game)].answers;
}

std::map<std::string, PracticeBox, std::less<>> practiceBoxes(Device& device, std::string_view game) {
    if (!device.record.kept()) return practiceMemory()[std::string(game)].boxes;
    std::map<std::string, PracticeBox, std::less<>> boxes;
    for (PracticeBox& box : device.record.practiceBoxes(game)) boxes[box.timeKind] = box;
    return boxes;
}

}  // namespace

std::size_t drawnIndex(RandomGenerator& random, std::size_t count) {
    const int index = static_cast<int>(std::floor(random.randomUnit() * static_cast<double>(count)));
    return static_cast<std::size_t>(std::min(index, static_cast<int>(count) - 1));
}

int practiceRestAfterRight(int box) { return 2 << std::clamp(box - 1, 0, practiceBoxCount); }

void movePracticeBox(Device& device, std::string_view game, std::string_view kind, bool right) {
    const long long now = practiceClock(device, game) + 1;
    const auto boxes = practiceBoxes(device, game);
    const auto found = boxes.find(kind);
    PracticeBox box = found != boxes.end() ? found->second : PracticeBox{std::string(kind), 1, 0};
    box.box = right ? std::min(box.box + 1, practiceBoxCount) : 1;
    box.dueAfter = now + (right ? practiceRestAfterRight(box.box) : practiceRestAfterWrong);
    if (device.record.kept()) {
        device.record.keepPracticeBox(game, box);
    } else {
        PracticeMemory& memory = practiceMemory()[std::string(game)];
        memory.boxes[box.timeKind] = box;
        memory.answers = now;
    }
}

std::size_t choosePracticeKind(Device& device, std::string_view game, const std::vector<std::string_view>& kinds) {
    const auto boxes = practiceBoxes(device, game);
    const long long now = practiceClock(device, game);
    const auto rank = [&](std::string_view kind) {
        const auto found = boxes.find(kind);
        const PracticeBox box = found == boxes.end() ? PracticeBox{{}, 1, 0} : found->second;
        const bool due = box.dueAfter <= now;
        return std::tuple(due ? 0 : 1, due ? box.box : 0, due ? 0 : box.dueAfter);
    };
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (best.empty() || rank(kinds[i]) < rank(kinds[best.front()])) {
            best = {i};
        } else if (rank(kinds[i]) == rank(kinds[best.front()])) {
            best.push_back(i);
        }
    }
    if (best.empty()) return 0;
    return best[drawnIndex(device.random, best.size())];
}

}  // namespace quendolin
