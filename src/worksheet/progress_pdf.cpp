// SPDX-License-Identifier: GPL-3.0-or-later
// The progress report drawn with cairo: an A4 page (and more for a long list
// of games) in black on white.
#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "device/cp437.h"
#include "games/game_record.h"
#include "worksheet/progress_report.h"
#include "worksheet/worksheet_drawing.h"

namespace quendolin {

namespace {

constexpr double pageWidth = 595.28;
constexpr double pageHeight = 841.89;
constexpr double margin = 56.0;
constexpr const char* fontFamily = "DejaVu Sans";
constexpr double chartHeight = 80.0;
constexpr double lineHeight = 15.0;

using pdf::Cairo;
using pdf::Surface;
using pdf::appendBytes;

void text(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold = false) {
    cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
}

// The German words of the report with their English, one list a line.
std::string keyLine(std::string line, std::initializer_list<const RecordWord*> words) {
    for (const RecordWord* word : words) {
        line += cp437ToUtf8(word->german) + " = " + std::string(word->english) + (word == *(words.end() - 1) ? "" : ", ");
    }
    return line;
}

// A game's line: "Stell die Uhr! (Hören, Stufe 4, 24 Std.)", "Finde den Tag! (Lesen, Wochentag, Schwächen)".
std::string gameLine(const FinishedGame& game) {
    std::string line = germanUtf8(gameWords, game.game) + " (" + germanUtf8(modeWords, game.mode);
    if (game.level) line += ", Stufe " + std::to_string(*game.level);
    if (game.clockHours) line += ", " + std::to_string(*game.clockHours) + " Std.";
    if (!game.round.empty()) line += ", " + germanUtf8(roundWords, game.round);
    if (game.practice != "random") line += ", " + germanUtf8(practiceWords, game.practice);
    return line + ")";
}

// The bars of one game's last results over a 0-100 % axis; returns the y below it.
double drawChart(cairo_t* cr, const std::string& title, const std::vector<int>& percents, double top) {
    text(cr, title, margin, top, 12, true);
    const double baseline = top + 12 + chartHeight;
    const double width = pageWidth - 2 * margin;
    cairo_set_line_width(cr, 0.5);
    for (int mark : {0, 50, 100}) {
        const double y = baseline - chartHeight * mark / 100.0;
        cairo_move_to(cr, margin + 24, y);
        cairo_line_to(cr, margin + width, y);
        text(cr, std::to_string(mark) + " %", margin, y + 3, 7);
    }
    cairo_stroke(cr);
    const double step = (width - 30) / progressGamesShown;
    for (std::size_t i = 0; i < percents.size(); ++i) {
        const double height = chartHeight * percents[i] / 100.0;
        cairo_rectangle(cr, margin + 30 + step * static_cast<double>(i), baseline - height, step * 0.7, height);
    }
    cairo_fill(cr);
    if (percents.empty()) text(cr, "noch kein Spiel", margin + 40, baseline - 40, 10);
    return baseline + 28;
}

struct Pages {
    cairo_t* cr;
    double y = margin;
    void need(double height) {
        if (y + height < pageHeight - margin) return;
        cairo_show_page(cr);
        y = margin;
    }
};

}  // namespace

std::string progressPdf(const ProgressReport& report) {
    std::string bytes;
    Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight),
                    cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Quendolin: Fortschritt");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quendolin");
    {
        Cairo cr(cairo_create(surface.get()), cairo_destroy);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        Pages pages{cr.get()};
        text(cr.get(), "Fortschritt", margin, pages.y + 10, 20, true);
        pages.y += 30;
        // What the German words of the report say, in English.
        text(cr.get(),
             keyLine("Key: ", {&modeWords[0], &modeWords[1], &modeWords[2], &modeWords[3], &practiceWords[0],
                               &practiceWords[1]}),
             margin, pages.y, 7);
        pages.y += 10;
        text(cr.get(),
             keyLine("Stufe = level, Std. = clock hours, richtig = right, falsch = wrong, ",
                     {&roundWords[0], &roundWords[1], &roundWords[2]}),
             margin, pages.y, 7);
        pages.y += 24;
        const std::array<std::pair<std::string_view, const std::vector<int>*>, 3> charts = {{
            {setTheClockName, &report.progress.setTheClockPercents},
            {quizName, &report.progress.quizPercents},
            {findTheDayName, &report.progress.findTheDayPercents},
        }};
        for (const auto& [game, percents] : charts) {
            pages.need(chartHeight + 40);
            pages.y = drawChart(cr.get(), germanUtf8(gameWords, game) + " – die letzten Spiele", *percents, pages.y);
        }

        // The summary page has the weakest kinds and the last games; the
        // whole report every kind and every game.
        text(cr.get(), "Von schwach bis stark", margin, pages.y, 12, true);
        pages.y += 18;
        std::size_t kindsShown = 0;
        for (const KindShare& kind : report.progress.kinds) {
            if (!report.allGames && kindsShown++ == reportKindsShown) break;
            pages.need(lineHeight);
            text(cr.get(), cp437ToUtf8(germanKindName(kind.kind)), margin, pages.y, 10);
            text(cr.get(), std::to_string(kind.percent()) + " % richtig (" + std::to_string(kind.right) + " von " +
                               std::to_string(kind.asked) + ")",
                 margin + 180, pages.y, 10);
            pages.y += lineHeight;
        }
        pages.y += 14;
        pages.need(2 * lineHeight);
        text(cr.get(), report.allGames ? "Jedes Spiel" : "Die letzten Spiele", margin, pages.y, 12, true);
        pages.y += 18;
        for (const FinishedGame& game : report.games) {
            pages.need(lineHeight);
            char when[40];
            std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", game.at.year, game.at.month, game.at.day,
                          game.at.hour, game.at.minute);
            text(cr.get(), when, margin, pages.y, 9);
            text(cr.get(), gameLine(game), margin + 95, pages.y, 9);
            text(cr.get(), std::to_string(game.rightCount) + " richtig, " + std::to_string(game.wrongCount) +
                               " falsch: " + std::to_string(gamePercent(game)) + " %",
                 margin + 345, pages.y, 9);
            pages.y += lineHeight;
        }
        if (report.games.empty()) text(cr.get(), "noch kein Spiel", margin, pages.y, 9);
        cairo_show_page(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("cannot draw the progress report: ") +
                                     cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    cairo_surface_finish(surface.get());
    return bytes;
}

}  // namespace quendolin
