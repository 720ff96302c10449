// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress on paper for a teacher (a PDF page: the charts, the
// weakest kinds, the last games; or every kind and game on as many pages as
// they take) or for a spreadsheet (CSV, one line per answer).
#pragma once

#include <string>
#include <vector>

#include "device/record.h"
#include "scoring/progress_screen.h"

namespace quendolin {

struct ProgressReport {
    Progress progress;
    std::vector<FinishedGame> games;  // oldest first
    bool allGames = false;            // every game, or only the last ones on one page
};

// The games the one-page report lists, the last of them all, and its
// weakest kinds.
inline constexpr int reportGamesShown = 10;
inline constexpr std::size_t reportKindsShown = 6;
// The report's figures from the record's sums, with the last games or
// (`allGames`) every game.
ProgressReport progressReportOf(RecordStore& store, bool allGames, const CivilTime& today);

// RFC 4180: a header line, then one line per answer, each ended with CRLF.
std::string progressCsv(const std::vector<RecordedAnswer>& answers);

// The PDF (cairo, in the worksheet module: the entry quendolinProgressPdf);
// in the program progressPdf loads that module on first use.
std::string progressPdf(const ProgressReport& report);
using ProgressPdfWriter = std::string (*)(const ProgressReport& report);
using ProgressPdfEntry = ProgressPdfWriter (*)();

}  // namespace quendolin
