// SPDX-License-Identifier: GPL-3.0-or-later
// A host without window or sound device: a virtual clock that moves only
// while the suite waits, keys and shots from a script, tones into a table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/announcer.h"
#include "device/host.h"
#include "host/headless/script.h"

namespace quendolin {

// The years a virtual clock may start in: those the calendar can show.
inline constexpr int firstStartYear = 1583;
inline constexpr int lastStartYear = 9999;

// Exactly "YYYY-MM-DD HH:MM:SS.hh" (the hundredths may be left out), digits
// only, a real date and time from firstStartYear to lastStartYear.
std::optional<CivilTime> parseStartTime(std::string_view text);

class HeadlessHost : public Host, public ScreenReaderChannel {
public:
    // With speechWav every utterance is also written as speech-N.wav.
    HeadlessHost(Script script, CivilTime start, std::filesystem::path outputDirectory, bool speechWav = false);

    void attach(const Display& display) { display_ = &display; }

    double monotonicSeconds() override { return now_; }
    CivilTime civilTime() override;
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display&) override {}
    void queueSound(const SoundEntry& entry) override;
    void stopSound() override;
    // Synthesised at once: the virtual clock stands still meanwhile.
    void speak(std::string_view text) override;
    void stopSpeech() override;

    // Each message for a screen reader becomes a row of announced.tsv.
    ScreenReaderChannel* screenReader() override { return this; }
    void announce(std::string_view text, Language language) override;

    // The learner's record the suite keeps answers in; none unless given.
    void keepRecordIn(RecordStore* store) { record_ = store; }
    RecordStore* recordStore() override { return record_; }

    // Writes tones.tsv, speech.tsv and announced.tsv; call once when the suite has ended.
    void finish();
    const std::vector<SoundEntry>& sounds() const { return sounds_; }

    // Whole days a long wait passes over once the suite has run a day of it
    // unwatched, after it settled from the last command (its answer, a
    // cuckoo's call at the start): the suite takes up the day after them at
    // the same time of day, and tones.tsv lists the day's sounds once with
    // their repetitions.
    static constexpr double dayPassedOverSeconds = 24.0 * 3600;
    static constexpr double settleSeconds = 3600.0;

private:
    // The utterance being said: its samples are made when it ends.
    struct Saying {
        double startSeconds;
        std::string utf8Text;
    };
    // The sounds from fromSeconds to toSeconds (rows up to `afterRow`)
    // repeat `times` times, each a day after the one before.
    struct DaysPassedOver {
        std::size_t afterRow;
        double fromSeconds;
        double toSeconds;
        long times;
    };

    RecordStore* record_ = nullptr;
    bool runDueCommands(KeySink& sink);
    // The instant a wait ends at, `wakeSeconds`, or whole days later when a
    // day of the suite's own repeats through them (see dayPassedOverSeconds).
    double passOverDays(double wakeSeconds);
    // Makes what was heard of the utterance being said (all of it without a
    // limit), enters it in the speech table and writes its wave file.
    void endUtterance(std::optional<double> heardSeconds);
    void writeShot(const std::string& name);

    Script script_;
    std::size_t next_ = 0;
    CivilTime start_;
    std::filesystem::path outputDirectory_;
    const Display* display_ = nullptr;
    double now_ = 0.0;
    // the last reading, as loops read the clock many times at one instant
    std::int64_t readHundredths_ = -1;
    CivilTime readTime_{};
    double endedAt_ = -1.0;
    std::vector<SoundEntry> sounds_;
    // When the last command ran, the last sound ends and the last utterance began.
    double lastCommandSeconds_ = 0.0;
    double soundsEndSeconds_ = 0.0;
    double lastSpeechSeconds_ = -dayPassedOverSeconds;
    std::vector<DaysPassedOver> daysPassedOver_;
    bool speechWav_ = false;
    std::optional<Saying> saying_;
    std::string speechTable_;     // the rows of speech.tsv so far
    std::string announcedTable_;  // the rows of announced.tsv so far
    std::size_t utteranceCount_ = 0;
    std::vector<std::uint32_t> frame_;
};

}  // namespace quendolin
