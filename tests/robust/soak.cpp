// SPDX-License-Identifier: GPL-3.0-or-later
#include "robust/soak.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string_view>

#include "device/device.h"
#include "host/headless/headless_host.h"
#include "menu/main_menu.h"
#include "robust/heap_count.h"
#include "support/screen_text.h"

namespace quendolin::robust {

namespace {

constexpr double enterSeconds = 4.0;  // Enter once the menu's cuckoo has been
constexpr double sampleSeconds = 0.25;
constexpr double menuEscapeDelay = 2.0;
constexpr double giveUpDelay = 60.0;
constexpr std::size_t faultLimit = 20;
// The cuckoo's call: a D of octave 4, then an A of octave 3.
constexpr int callFirstHz = 1175;
constexpr int callSecondHz = 880;

struct ShownTime {
    int hour = -1;
    int minute = -1;
    bool valid() const { return hour >= 0; }
    int minutes() const { return hour % 24 * 60 + minute; }
};

// " 9.05  " or " 23.59  " as the clock screen writes its digits.
ShownTime parseDigits(std::string_view text) {
    ShownTime t;
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point < 2 || point + 3 > text.size()) return {};
    int hour = 0;
    for (std::size_t i = 0; i < point; ++i) {
        if (text[i] == ' ') continue;
        if (text[i] < '0' || text[i] > '9') return {};
        hour = hour * 10 + (text[i] - '0');
    }
    const char tens = text[point + 1];
    const char ones = text[point + 2];
    if (tens < '0' || tens > '5' || ones < '0' || ones > '9' || hour > 24) return {};
    t.hour = hour;
    t.minute = (tens - '0') * 10 + (ones - '0');
    return t;
}

int expectedCalls(int hour, int minute) {
    if (minute == 0) return hour % 12 == 0 ? 12 : hour % 12;
    return minute / 15;
}

class SoakHost final : public Host {
public:
    SoakHost(CivilTime start, double hours)
        : start_(start), leaveAt_(enterSeconds + hours * 3600.0 + 30.0) {
        // Room for everything the soak records, so that its own bookkeeping
        // does not show up as growth.
        const auto marks = static_cast<std::size_t>(hours * 4 + 16);
        callTimes_.reserve(marks * 12 + 64);
        marks_.reserve(marks);
        result_.faults.reserve(faultLimit + 1);
    }

    void attach(Device& device) { device_ = &device; }
    SoakResult finish(bool suiteEnded);

    double monotonicSeconds() override { return now_; }
    CivilTime civilTime() override {
        return addHundredths(start_, static_cast<std::int64_t>(std::floor(now_ * 100.0 + 1e-6)));
    }
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display&) override {}
    void queueSound(const SoundEntry& entry) override;
    void stopSound() override { ++stops_; }

private:
    struct Mark {
        double atSeconds;
        int expected;
    };

    void fault(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (result_.faults.size() >= faultLimit) return;
        char text[256];
        std::va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        char when[64];
        std::snprintf(when, sizeof when, " (at %.2f virtual s)", now_);
        result_.faults.push_back(std::string(text) + when);
    }
    void sample();
    void step(ShownTime shown);
    // The computer's time as the clock reads it, rounded to the second:
    // minutes counted from the start's midnight, and the seconds since that
    // minute began.
    double readSeconds(double at) const {
        return start_.hour * 3600.0 + start_.minute * 60.0 + start_.second + start_.hundredths / 100.0 + at + 0.5;
    }
    long computerMinutes(double at) const { return static_cast<long>(std::floor(readSeconds(at) / 60.0)); }
    double secondsIntoMinute() const { return std::fmod(readSeconds(now_), 60.0); }

    CivilTime start_;
    double leaveAt_;
    double now_ = 0.0;
    int keysSent_ = 0;
    double nextSample_ = 0.0;
    Device* device_ = nullptr;

    ShownTime shown_;
    double firstSeen_ = -1.0;
    long firstSeenMinutes_ = 0;
    double firstStep_ = -1.0;
    long soundsQueued_ = 0;
    long soundsAtLastSample_ = 0;
    HeapFigures afterLastSample_{};
    bool heapMeasured_ = false;
    bool firstHourHeapTaken_ = false;
    int lastNoteHz_ = 0;
    long stops_ = 0;
    std::vector<double> callTimes_;
    std::vector<Mark> marks_;
    SoakResult result_;
};

void SoakHost::waitForEvents(double deadlineSeconds, KeySink& sink) {
    sample();
    for (;;) {
        // Enter starts the clock, which the menu has selected; Esc leaves it
        // and Esc again ends the suite.
        const double times[] = {enterSeconds, leaveAt_, leaveAt_ + menuEscapeDelay, leaveAt_ + giveUpDelay};
        bool delivered = false;
        while (keysSent_ < 4 && times[keysSent_] <= now_ + 1e-9) {
            if (keysSent_ == 3) {
                fault("the suite did not end after Esc on the clock screen and Esc in the menu");
                throw SuiteEnded{};
            }
            sink.keyDown({HostKey::Kind::character, keysSent_ == 0 ? std::uint8_t{13} : std::uint8_t{27}});
            ++keysSent_;
            delivered = true;
        }
        if (delivered || now_ >= deadlineSeconds) return;
        // Time moves on at most a quarter second at a time, so every change
        // in view is seen within one.
        double until = std::min(deadlineSeconds, std::max(now_, times[keysSent_]));
        if (nextSample_ > now_) until = std::min(until, nextSample_);
        now_ = until;
        sample();
    }
}

void SoakHost::queueSound(const SoundEntry& entry) {
    ++soundsQueued_;
    if (entry.hz != 0 && (entry.hz < 37 || entry.hz > 32767)) fault("a sound of %d Hz", entry.hz);
    if (entry.kind != SoundKind::note) return;
    if (entry.hz == callSecondHz && lastNoteHz_ == callFirstHz && callTimes_.size() < callTimes_.capacity())
        callTimes_.push_back(entry.startSeconds);
    lastNoteHz_ = entry.hz;
}

void SoakHost::step(ShownTime shown) {
    const int expected = (shown_.minutes() + 1) % (24 * 60);
    if (shown.minutes() != expected)
        fault("the clock went from %d.%02d to %d.%02d", shown_.hour, shown_.minute, shown.hour, shown.minute);
    ++result_.minuteSteps;
    if (firstStep_ < 0) firstStep_ = now_;
    // The step comes with the computer's minute, within a pass of the loop.
    const double offset = secondsIntoMinute();
    result_.worstStepOffset = std::max(result_.worstStepOffset, offset);
    if (offset > 0.75) fault("step %ld came %.2f s after the computer's minute", result_.minuteSteps, offset);
    if (shown.minute % 15 == 0 && marks_.size() < marks_.capacity())
        marks_.push_back({now_, expectedCalls(shown.hour, shown.minute)});
}

// Every quarter second of virtual time: the digits in view, and the heap.
void SoakHost::sample() {
    if (device_ == nullptr || now_ < nextSample_ || now_ > leaveAt_) return;
    nextSample_ = now_ + sampleSeconds;
    const HeapFigures before = heapNow();
    const Display& display = device_->display;
    if (display.mode() != ScreenMode::graphics || now_ < enterSeconds) return;
    const ShownTime shown = parseDigits(testing::readGraphicsText(display, display.shownPage(), 2, 62, 7));
    const HeapFigures after = heapNow();
    bool stepped = false;
    if (!shown.valid()) {
        if (firstSeen_ >= 0) fault("the clock's digits cannot be read");
    } else if (firstSeen_ < 0) {
        firstSeen_ = now_;
        firstSeenMinutes_ = computerMinutes(now_);
        shown_ = shown;
    } else if (shown.minutes() != shown_.minutes()) {
        step(shown);
        shown_ = shown;
        stepped = true;
    }
    if (shown.valid()) {
        // The shown time keeps pace: it is the computer's minute, or the one
        // before it in the first pass after the minute began.
        const CivilTime t = civilTime();
        const long behind = ((computerMinutes(now_) - shown.minutes()) % (24 * 60) + 24 * 60) % (24 * 60);
        if (behind > 1 || (behind == 1 && secondsIntoMinute() > 0.75))
            fault("the clock shows %d.%02d at %02d:%02d:%02d.%02d", shown.hour, shown.minute, t.hour, t.minute,
                  t.second, t.hundredths);
    }
    // A quiet quarter second once the screen has settled (from its first
    // step on): no step, no cuckoo. The suite allocates nothing then.
    const bool quiet = !stepped && soundsQueued_ == soundsAtLastSample_ && firstStep_ >= 0;
    if (quiet && heapMeasured_) {
        result_.allocationsBetweenSteps += before.allocations - afterLastSample_.allocations;
        ++result_.passesBetweenSteps;
        if (!firstHourHeapTaken_ && firstStep_ >= 0 && now_ > firstStep_ + 3600.0) {
            firstHourHeapTaken_ = true;
            result_.liveBytesAfterFirstHour = before.liveBytes;
        }
        result_.liveBytesAtEnd = before.liveBytes;
    }
    soundsAtLastSample_ = soundsQueued_;
    afterLastSample_ = after;
    heapMeasured_ = true;
}

SoakResult SoakHost::finish(bool suiteEnded) {
    result_.virtualHours = (leaveAt_ - std::max(firstSeen_, 0.0)) / 3600.0;
    if (firstSeen_ < 0) {
        fault("the clock screen never showed its digits");
        return result_;
    }
    result_.expectedSteps = computerMinutes(leaveAt_) - firstSeenMinutes_;
    if (result_.minuteSteps != result_.expectedSteps)
        fault("%ld minute steps, %ld expected", result_.minuteSteps, result_.expectedSteps);
    // Each full or quarter hour's calls come in the 30 s after its step.
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const Mark& mark = marks_[i];
        const long calls = std::count_if(callTimes_.begin(), callTimes_.end(), [&mark](double at) {
            return at >= mark.atSeconds - 1e-6 && at < mark.atSeconds + 30.0;
        });
        result_.cuckooCalls += calls;
        if (calls != mark.expected)
            fault("the cuckoo called %ld times at the mark %zu (%.2f s), not %d", calls, i, mark.atSeconds,
                  mark.expected);
    }
    result_.cuckooMarks = static_cast<long>(marks_.size());
    const long expectedMarks = result_.expectedSteps / 15;
    if (std::abs(result_.cuckooMarks - expectedMarks) > 1)
        fault("%ld full and quarter hours, about %ld expected", result_.cuckooMarks, expectedMarks);
    if (result_.allocationsBetweenSteps != 0)
        fault("%lld heap allocations in quiet quarter seconds", result_.allocationsBetweenSteps);
    if (firstHourHeapTaken_ && result_.liveBytesAtEnd > result_.liveBytesAfterFirstHour)
        fault("the heap grew from %lld to %lld bytes", result_.liveBytesAfterFirstHour, result_.liveBytesAtEnd);
    if (!suiteEnded) fault("the suite did not end by itself");
    if (stops_ == 0) fault("the sound was not stopped at the end");
    return result_;
}

}  // namespace

SoakResult runSoak(const SoakOptions& options) {
    const auto start = parseStartTime(options.start);
    if (!start) {
        SoakResult result;
        result.faults.push_back("the start '" + options.start + "' is not YYYY-MM-DD HH:MM:SS.hh");
        return result;
    }
    SoakHost host(*start, options.hours);
    bool ended = false;
    try {
        Device device(host);
        host.attach(device);
        try {
            runMainMenu(device);
            ended = true;
        } catch (const SuiteEnded&) {
            device.speaker.stop();
        }
    } catch (const std::exception& error) {
        SoakResult result = host.finish(false);
        result.faults.push_back(std::string("the suite threw: ") + error.what());
        return result;
    }
    return host.finish(ended);
}

}  // namespace quendolin::robust
