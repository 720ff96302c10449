// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader should hear of the screen in view: the sentence the
// learner reads, the question asked, the option or day chosen, the verdict.
// The programs publish it here, beside the speaker, as meaning rather than
// cells; a host that serves a screen reader passes it on, the others ignore it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendolin {

// The language a message is read in.
enum class Language : std::uint8_t { german, english };

// The host's side: it hears each new message, code page 437 text, and the
// language of the screen's own text where that is read as it stands.
class ScreenReaderChannel {
public:
    virtual void announce(std::string_view text, Language language) = 0;
    virtual void textLanguage(Language language) { (void)language; }

protected:
    ~ScreenReaderChannel() = default;
};

class Announcer {
public:
    explicit Announcer(ScreenReaderChannel* channel) : channel_(channel) {}

    // Publishes what the screen now means, without the blanks that pad it on
    // screen; the same message again, as a loop that redraws publishes it,
    // is passed on once.
    void say(std::string_view text, Language language = Language::german) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (channel_ == nullptr || text.empty() || (text == last_ && language == lastLanguage_)) return;
        last_ = text;
        lastLanguage_ = language;
        channel_->announce(text, language);
    }
    // A new screen: its first message is passed on even when it repeats the last.
    void forget() { last_.clear(); }
    // The screen in view publishes nothing and is read as its text stands,
    // which is in this language (a help page in English, say).
    void textIn(Language language) {
        if (channel_ != nullptr) channel_->textLanguage(language);
    }

private:
    ScreenReaderChannel* channel_;
    std::string last_;
    Language lastLanguage_ = Language::german;
};

}  // namespace quendolin
