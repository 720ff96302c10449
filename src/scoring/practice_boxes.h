// SPDX-License-Identifier: GPL-3.0-or-later
// Practice that comes back to what was hard, for every game that asks kinds
// of question: a Leitner box per kind, in the record (or, without one, for
// as long as the suite runs). A kind answered wrong is due again two
// questions on; one answered right moves up a box and rests twice as long
// as in the box before.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quendolin {

struct Device;
class RandomGenerator;

inline constexpr int practiceBoxCount = 5;
int practiceRestAfterRight(int box);
inline constexpr int practiceRestAfterWrong = 2;

// The box of the asked kind after its judgement; the game's practice clock
// counts this answer.
void movePracticeBox(Device& device, std::string_view game, std::string_view kind, bool right);

// Of the kinds a question may be of (by the record's names), the one due in
// the lowest box (the longest overdue where none is due; a kind not met yet
// is due in the first); ties drawn by the generator. Its index in `kinds`.
std::size_t choosePracticeKind(Device& device, std::string_view game, const std::vector<std::string_view>& kinds);

// An index below `count` (at least 1) drawn by the generator.
std::size_t drawnIndex(RandomGenerator& random, std::size_t count);

}  // namespace quendolin
