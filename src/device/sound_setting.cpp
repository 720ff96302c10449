// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_setting.h"

namespace quendolin {

namespace {

// The record's words for the two values.
constexpr std::string_view silentWord = "silent";
constexpr std::string_view callingWord = "calling";

}  // namespace

bool SoundSetting::soundOff() {
    // Asked only when a cuckoo is about to come out, so that the first
    // picture never waits for the record.
    if (!soundOff_) soundOff_ = record_.setting("sound") == silentWord;
    return *soundOff_;
}

void SoundSetting::toggle() {
    soundOff_ = !soundOff();
    record_.keepSetting("sound", *soundOff_ ? silentWord : callingWord);
}

}  // namespace quendolin
