// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_setting.h"

namespace quendolin {

namespace {

// The record's words for the two values.
constexpr std::string_view silentWord = "silent";
constexpr std::string_view callingWord = "calling";

}  // namespace

int SoundSetting::soundOff() {
    // Asked only when a cuckoo is about to come out, so that the first
    // picture never waits for the record.
    if (!soundOff_) soundOff_ = record_.setting("sound") == silentWord ? 1 : 0;
    return *soundOff_;
}

void SoundSetting::toggle() {
    soundOff_ = 1 - soundOff();
    record_.keepSetting("sound", *soundOff_ != 0 ? silentWord : callingWord);
}

}  // namespace quendolin
