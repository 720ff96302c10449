// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the heap allocations of the whole process, for the soak's check
// that the suite allocates nothing per frame and does not grow.
#pragma once

namespace quendolin::robust {

struct HeapFigures {
    long long allocations = 0;  // since the process started
    long long liveBytes = 0;    // allocated and not yet freed
};

HeapFigures heapNow();

}  // namespace quendolin::robust
