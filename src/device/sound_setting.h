// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo's sound, one setting for the whole suite: the menu, the clock,
// its games and the calendar's game all follow it, s switches it wherever it
// is offered, and the learner's record keeps it for the next start.
#pragma once

#include <optional>
#include <string_view>

#include "record.h"

namespace quendolin {

class SoundSetting {
public:
    explicit SoundSetting(Record& record) : record_(record) {}

    // Whether the cuckoo comes out silently rather than calling aloud. The
    // record's value the first time it is asked (calling where there is none).
    bool soundOff();
    // Calling becomes silent and silent calling; the record keeps it.
    void toggle();

private:
    Record& record_;
    std::optional<bool> soundOff_;
};

}  // namespace quendolin
