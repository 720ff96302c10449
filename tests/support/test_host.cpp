// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_host.h"

#include <algorithm>
#include <cmath>

#include "device/system_clock.h"

namespace quendolin::testing {

CivilTime TestHost::civilTime() {
    return addHundredths(start_, static_cast<std::int64_t>(std::floor(now_ * 100.0 + 1e-6)));
}

void TestHost::waitForEvents(double deadlineSeconds, KeySink& sink) {
    for (;;) {
        bool delivered = false;
        while (nextKey_ < keys_.size() && keys_[nextKey_].at <= now_ + 1e-9) {
            sink.keyDown(keys_[nextKey_++].key);
            delivered = true;
        }
        if (delivered || now_ >= deadlineSeconds) return;
        if (now_ >= limit_) throw SuiteEnded{};
        const double next = nextKey_ < keys_.size() ? keys_[nextKey_].at : deadlineSeconds;
        now_ = std::min({deadlineSeconds, std::max(now_, next), std::max(now_, limit_)});
    }
}

}  // namespace quendolin::testing
