// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/headless/headless_host.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <limits>
#include <span>
#include <string_view>

#include "device/cp437.h"
#include "device/display.h"
#include "device/system_clock.h"
#include "host/screen/frame_render.h"
#include "host/headless/shot_png.h"
#include "voice/speech_synth.h"
#include "io/quoted_text.h"
#include "io/whole_file.h"

namespace quendolin {

namespace {

// A 16-bit mono PCM wave file.
std::string waveFile(const std::vector<std::int16_t>& samples, int sampleRateHz) {
    std::string bytes;
    bytes.reserve(44 + samples.size() * 2);
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(sampleRateHz), 4);
    put(static_cast<std::uint32_t>(sampleRateHz) * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    for (std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

// A table cell holds no tab or line break.
std::string tableCell(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::optional<CivilTime> parseStartTime(std::string_view text) {
    // Digits where the form has 'd', the separators as they stand.
    constexpr std::string_view form = "dddd-dd-dd dd:dd:dd.dd";
    if (text.size() != 19 && text.size() != form.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i]) return std::nullopt;
    }
    const auto field = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    CivilTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2),
                text.size() == form.size() ? field(20, 2) : 0};
    if (t.year < firstStartYear || t.year > lastStartYear || !isCivilDate(t.year, t.month, t.day) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

HeadlessHost::HeadlessHost(Script script, CivilTime start, std::filesystem::path outputDirectory, bool speechWav)
    : script_(std::move(script)), start_(start), outputDirectory_(std::move(outputDirectory)),
      speechWav_(speechWav), frame_(static_cast<std::size_t>(frameWidth * frameHeight)) {}

CivilTime HeadlessHost::civilTime() {
    // The small bias keeps sums of hundredths from reading one short.
    const auto hundredths = static_cast<std::int64_t>(std::floor(now_ * 100.0 + 1e-6));
    if (hundredths != readHundredths_) {
        readTime_ = addHundredths(start_, hundredths);
        readHundredths_ = hundredths;
    }
    return readTime_;
}

bool HeadlessHost::runDueCommands(KeySink& sink) {
    bool delivered = false;
    while (next_ < script_.commands.size() && script_.commands[next_].atSeconds <= now_ + 1e-9) {
        const ScriptCommand& command = script_.commands[next_++];
        lastCommandSeconds_ = now_;
        switch (command.kind) {
        case ScriptCommand::Kind::key:
            sink.keyDown(command.key);
            delivered = true;
            break;
        case ScriptCommand::Kind::pointer:
            sink.pointer(command.pointer);
            delivered = true;
            break;
        case ScriptCommand::Kind::shot:
            writeShot(command.shotName);
            break;
        case ScriptCommand::Kind::end:
            endedAt_ = now_;
            throw SuiteEnded{};
        }
    }
    return delivered;
}

void HeadlessHost::waitForEvents(double deadlineSeconds, KeySink& sink) {
    for (;;) {
        if (runDueCommands(sink) || now_ >= deadlineSeconds) return;
        const double nextInstant =
            next_ < script_.commands.size() ? script_.commands[next_].atSeconds : deadlineSeconds;
        now_ = passOverDays(std::min(deadlineSeconds, std::max(now_, nextInstant)));
    }
}

double HeadlessHost::passOverDays(double wakeSeconds) {
    // Only a whole day that nothing watched, heard nothing said and ended in
    // silence is taken to repeat; the suite's readings of the time of day
    // are the same after whole days, and a date it reads it reads anew.
    const double day = dayPassedOverSeconds;
    const double settled = day + settleSeconds;
    if (next_ >= script_.commands.size() || wakeSeconds - lastCommandSeconds_ < settled ||
        wakeSeconds - lastSpeechSeconds_ < settled || soundsEndSeconds_ > wakeSeconds + 1e-9 || saying_)
        return wakeSeconds;
    const double nextCommand = script_.commands[next_].atSeconds;
    const auto days = static_cast<long>(std::floor((nextCommand - wakeSeconds) / day));
    if (days < 1) return wakeSeconds;
    // A day without a sound repeats without a word in the table.
    if (!sounds_.empty() && sounds_.back().startSeconds >= wakeSeconds - day)
        daysPassedOver_.push_back({sounds_.size(), wakeSeconds - day, wakeSeconds, days});
    // The suite takes up its next day after the last one repeated.
    lastCommandSeconds_ = wakeSeconds + static_cast<double>(days) * day;
    return wakeSeconds + static_cast<double>(days) * day;
}

void HeadlessHost::queueSound(const SoundEntry& entry) {
    sounds_.push_back(entry);
    soundsEndSeconds_ = std::max(soundsEndSeconds_, entry.startSeconds + entry.soundSeconds + entry.silenceSeconds);
}

void HeadlessHost::stopSound() {
    // What had not begun when the suite ended was never heard.
    const double end = endedAt_ >= 0 ? endedAt_ : now_;
    std::erase_if(sounds_, [end](const SoundEntry& e) { return e.startSeconds > end + 1e-9; });
}

void HeadlessHost::speak(std::string_view text) {
    stopSpeech();
    lastSpeechSeconds_ = now_;
    // Loaded here, so that a run which says nothing never loads the voice.
    SpeechSynthesizer::german();
    saying_ = Saying{now_, cp437ToUtf8(text)};
}

void HeadlessHost::announce(std::string_view text, Language language) {
    char start[32];
    std::snprintf(start, sizeof start, "%.3f\t", now_);
    announcedTable_ += start + std::string(language == Language::german ? "de" : "en") + "\t" +
                       tableCell(cp437ToUtf8(text)) + "\n";
}

void HeadlessHost::stopSpeech() {
    // What had not been said when the speech stopped was never heard.
    if (!saying_) return;
    endUtterance((endedAt_ >= 0 ? endedAt_ : now_) - saying_->startSeconds);
}

void HeadlessHost::endUtterance(std::optional<double> heardSeconds) {
    const Saying said = std::move(*saying_);
    saying_.reset();
    SpeechSynthesizer& voice = SpeechSynthesizer::german();
    const int rate = std::max(voice.sampleRateHz(), 1);
    // Made only now that it is known how much of it was heard, and only
    // that much: the samples of one utterance at most are held, and only
    // for its wave file.
    const std::size_t most =
        heardSeconds ? static_cast<std::size_t>(std::max(0.0, std::floor(*heardSeconds * rate + 1e-6)))
                     : std::numeric_limits<std::size_t>::max();
    std::size_t heard = 0;
    std::vector<std::int16_t> samples;
    if (most > 0) {
        const bool whole = voice.synthesize(said.utf8Text, [&](std::span<const std::int16_t> chunk) {
            const std::size_t take = std::min(chunk.size(), most - heard);
            if (speechWav_) samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(take));
            heard += take;
            return heard < most;
        });
        // A voice lost on the way said nothing that a run could say again.
        if (!whole) {
            heard = 0;
            samples.clear();
        }
    }
    ++utteranceCount_;
    char times[64];
    std::snprintf(times, sizeof times, "%.3f\t%.3f\t", said.startSeconds, static_cast<double>(heard) / rate);
    speechTable_ += times + tableCell(said.utf8Text) + "\n";
    if (speechWav_) {
        const std::string name = "speech-" + std::to_string(utteranceCount_) + ".wav";
        writeWholeFile(outputDirectory_ / name, waveFile(samples, rate));
    }
}

void HeadlessHost::writeShot(const std::string& name) {
    if (display_ == nullptr) return;
    renderFrame(*display_, frame_);
    const auto png = encodeShotPng(frame_, frameWidth, frameHeight);
    if (!png) throw HostFailure("cannot encode the shot " + quotedText(name));
    writeWholeFile(outputDirectory_ / (name + ".png"), *png);
}

void HeadlessHost::finish() {
    std::string table = "start\tkind\thz\tsound\tsilence\n";
    auto passedOver = daysPassedOver_.begin();
    for (std::size_t row = 0; row <= sounds_.size(); ++row) {
        for (; passedOver != daysPassedOver_.end() && passedOver->afterRow == row; ++passedOver) {
            char line[160];
            const std::string times = passedOver->times == 1 ? "once" : std::to_string(passedOver->times) + " times";
            std::snprintf(line, sizeof line, "# the sounds from %.3f to %.3f repeat %s, each %.0f s after the last\n",
                          passedOver->fromSeconds, passedOver->toSeconds, times.c_str(), dayPassedOverSeconds);
            table += line;
        }
        if (row == sounds_.size()) break;
        const SoundEntry& e = sounds_[row];
        const char* kind = e.kind == SoundKind::note ? "note" : e.kind == SoundKind::tone ? "tone" : "beep";
        char line[128];
        std::snprintf(line, sizeof line, "%.3f\t%s\t%d\t%.4f\t%.4f\n", e.startSeconds, kind, e.hz, e.soundSeconds,
                      e.silenceSeconds);
        table += line;
    }
    writeWholeFile(outputDirectory_ / "tones.tsv", table);

    // Said to its end: nothing stopped the last utterance.
    if (saying_) endUtterance(std::nullopt);
    writeWholeFile(outputDirectory_ / "speech.tsv", "start\tseconds\ttext\n" + speechTable_);
    writeWholeFile(outputDirectory_ / "announced.tsv", "start\tlang\ttext\n" + announcedTable_);
}

}  // namespace quendolin
