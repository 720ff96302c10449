// A host without window or sound device: a virtual clock that moves only
// while the suite waits, keys and shots from a script, tones into a table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/device/host.h"
#include "host/script.h"

namespace quendolin {

// The years a virtual clock may start in: those the calendar can show.
inline constexpr int firstStartYear = 1583;
inline constexpr int lastStartYear = 9999;

// Exactly "YYYY-MM-DD HH:MM:SS.hh" (the hundredths may be left out), digits
// only, a real date and time from firstStartYear to lastStartYear.
std::optional<CivilTime> parseStartTime(std::string_view text);
// Adds whole hundredths of a second to a civil time, across days and months.
CivilTime addHundredths(const CivilTime& start, std::int64_t hundredths);

class HeadlessHost : public Host {
public:
    HeadlessHost(Script script, CivilTime start, std::filesystem::path outputDirectory);

    void attach(const Display& display) { display_ = &display; }

    double monotonicSeconds() override { return now_; }
    CivilTime civilTime() override;
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display&) override {}
    void queueSound(const SoundEntry& entry) override;
    void stopSound() override;

    // Writes tones.tsv; call once when the suite has ended.
    void finish();
    const std::vector<SoundEntry>& sounds() const { return sounds_; }

private:
    bool runDueCommands(KeySink& sink);
    void writeShot(const std::string& name);

    Script script_;
    std::size_t next_ = 0;
    CivilTime start_;
    std::filesystem::path outputDirectory_;
    const Display* display_ = nullptr;
    double now_ = 0.0;
    double endedAt_ = -1.0;
    std::vector<SoundEntry> sounds_;
    std::vector<std::uint32_t> frame_;
};

}  // namespace quendolin
