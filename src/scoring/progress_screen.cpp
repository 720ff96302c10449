// SPDX-License-Identifier: GPL-3.0-or-later
#include "scoring/progress_screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "device/cp437.h"
#include "device/device.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour dimColour = Colour::lightGrey;
constexpr Colour frameColour = Colour::lightRed;
constexpr std::array<int, 2> barColours = {10, 11};
constexpr std::array<std::string_view, 2> chartTitles = {"Stell die Uhr!", "Tickolino"};
constexpr std::array<int, 2> chartTitleRows = {3, 12};
constexpr std::array<int, 2> chartBaselines = {150, 276};
constexpr int chartLeft = 40;
constexpr int barWidth = 14;
constexpr int barStep = 17;
constexpr int chartHeight = 100;  // pixels for 100 %
constexpr int kindColumn = 54;
constexpr int weekRow = 16;
constexpr int weeksShown = 5;

std::vector<int> lastPercents(const std::vector<FinishedGame>& games, std::string_view game) {
    std::vector<int> percents;
    for (const FinishedGame& g : games) {
        if (g.game == game) percents.push_back(gamePercent(g));
    }
    if (percents.size() > progressGamesShown) percents.erase(percents.begin(), percents.end() - progressGamesShown);
    return percents;
}

void drawChart(Display& display, int chart, const std::vector<int>& percents) {
    const auto c = static_cast<std::size_t>(chart);
    display.setColor(textColour);
    display.writeAt(chartTitleRows[c], 2, chartTitles[c]);
    const int baseline = chartBaselines[c];
    // The axis with its 50 and 100 percent marks.
    display.drawLine(chartLeft - 4, baseline, chartLeft + progressGamesShown * barStep, baseline, dimColour);
    display.drawLine(chartLeft - 4, baseline, chartLeft - 4, baseline - chartHeight, dimColour);
    for (int mark : {50, 100}) {
        const int y = baseline - chartHeight * mark / 100;
        display.drawLine(chartLeft - 8, y, chartLeft - 4, y, dimColour);
    }
    if (percents.empty()) {
        display.setColor(dimColour);
        display.writeAt(chartTitleRows[c] + 3, 8, "noch kein Spiel");
        return;
    }
    for (std::size_t i = 0; i < percents.size(); ++i) {
        const BarPlace bar = progressBar(chart, static_cast<int>(i), percents[i]);
        if (bar.top < bar.baseline) display.fillBox(bar.left, bar.top, bar.right, bar.baseline - 1, barColours[c]);
    }
    display.setColor(textColour);
    display.writeAt(chartTitleRows[c], 20, "zuletzt: " + std::to_string(percents.back()) + " %");
}

void drawKinds(Display& display, const std::vector<KindShare>& kinds) {
    display.setColor(textColour);
    display.writeAt(3, kindColumn, "Von schwach bis stark:");
    int row = 5;
    for (const KindShare& kind : kinds) {
        if (row > 13) break;
        std::string line(germanKindName(kind.kind));
        line.resize(20, ' ');
        const std::string percent = std::to_string(kind.percent()) + " %";
        line += std::string(5 - std::min<std::size_t>(5, percent.size()), ' ') + percent;
        display.writeAt(row++, kindColumn, line);
    }
    if (kinds.empty()) {
        display.setColor(dimColour);
        display.writeAt(row, kindColumn, "noch keine Antwort");
    }
}

void drawWeeks(Display& display, const std::vector<WeekTime>& weeks) {
    display.setColor(textColour);
    display.writeAt(weekRow, kindColumn, "Übungszeit pro Woche:"_cp);
    const std::size_t first = weeks.size() > weeksShown ? weeks.size() - weeksShown : 0;
    int row = weekRow + 2;
    for (std::size_t i = first; i < weeks.size(); ++i) {
        const int minutes = static_cast<int>(weeks[i].seconds / 60.0 + 0.5);
        display.writeAt(row++, kindColumn,
                std::to_string(weeks[i].isoYear) + " Woche " + twoDigits(weeks[i].isoWeek) + ": " +
                    std::to_string(minutes) + " Min.");
    }
}

void drawProgress(Device& device) {
    Display& display = device.display;
    display.fillBox(0, 0, 639, 349, 0);
    display.drawBox(0, 0, 639, 349, frameColour);
    display.setColor(textColour);
    display.writeAt(1, 2, "Fortschritt");
    display.writeAt(25, 2, "ESC = zurück"_cp);
    if (!device.record.kept()) {
        display.writeAt(3, 2, "Ohne Aufzeichnung gibt es keinen Fortschritt.");
        return;
    }
    const Progress progress = progressOf(device.record.answers(), device.record.games());
    drawChart(display, 0, progress.setTheClockPercents);
    drawChart(display, 1, progress.quizPercents);
    drawKinds(display, progress.kinds);
    drawWeeks(display, progress.weeks);
}

// Both pages as they were, put back pixel by pixel where the screen changed them.
struct SavedPages {
    explicit SavedPages(const Display& display) {
        for (int page = 0; page < graphicsPages; ++page) {
            const auto pixels = display.pagePixels(page);
            pages[static_cast<std::size_t>(page)].assign(pixels.begin(), pixels.end());
        }
        drawPage = display.drawPage();
        shownPage = display.shownPage();
    }
    void restore(Display& display) const {
        for (int page = 0; page < graphicsPages; ++page) {
            display.setPages(page, std::nullopt);
            const auto& saved = pages[static_cast<std::size_t>(page)];
            for (int y = 0; y < screenHeight; ++y) {
                for (int x = 0; x < screenWidth; ++x) {
                    const int colour = saved[static_cast<std::size_t>(y * screenWidth + x)];
                    if (display.pixel(page, x, y) != colour) display.setPixel(x, y, colour);
                }
            }
        }
        display.setPages(drawPage, shownPage);
    }
    std::array<std::vector<std::uint8_t>, graphicsPages> pages;
    int drawPage;
    int shownPage;
};

}  // namespace

BarPlace progressBar(int chart, int index, int percent) {
    const int baseline = chartBaselines[static_cast<std::size_t>(chart)];
    const int left = chartLeft + index * barStep;
    return {left, left + barWidth - 1, baseline - chartHeight * std::clamp(percent, 0, 100) / 100, baseline};
}

WeekTime isoWeekOf(const CivilTime& time) {
    using namespace std::chrono;
    const sys_days day{year{time.year} / time.month / time.day};
    // The week belongs to the year its Thursday falls in.
    const sys_days thursday = day - (weekday{day} - Monday) + days{3};
    const year isoYear = year_month_day{thursday}.year();
    const auto week = static_cast<int>((thursday - sys_days{isoYear / January / 1}).count() / 7 + 1);
    return {static_cast<int>(isoYear), week, 0.0};
}

Progress progressOf(const std::vector<RecordedAnswer>& answers, const std::vector<FinishedGame>& games) {
    Progress progress;
    progress.setTheClockPercents = lastPercents(games, setTheClockName);
    progress.quizPercents = lastPercents(games, quizName);
    std::map<std::pair<int, int>, double> weeks;
    std::map<std::string, KindShare> kinds;
    for (const RecordedAnswer& answer : answers) {
        const WeekTime week = isoWeekOf(answer.at);
        weeks[{week.isoYear, week.isoWeek}] += answer.seconds;
        KindShare& kind = kinds[answer.timeKind];
        kind.kind = answer.timeKind;
        ++kind.asked;
        kind.right += answer.right ? 1 : 0;
    }
    for (const auto& [week, seconds] : weeks) progress.weeks.push_back({week.first, week.second, seconds});
    for (const auto& [name, kind] : kinds) progress.kinds.push_back(kind);
    std::stable_sort(progress.kinds.begin(), progress.kinds.end(), [](const KindShare& a, const KindShare& b) {
        return std::tuple(a.percent(), -a.asked) < std::tuple(b.percent(), -b.asked);
    });
    return progress;
}

void showProgress(Device& device, ScreenKind returnTo) {
    Display& display = device.display;
    const SavedPages saved(display);
    display.setPages(display.shownPage(), std::nullopt);
    drawProgress(device);
    device.screenShown(ScreenKind::pages);
    // Only Esc leaves, so a tap anywhere is its key, as the legend says.
    device.keyboard.clearHitAreas();
    device.keyboard.addHitArea({0, 0, 639, 349, KeyPress::character(chars::escape)});
    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::escape)) break;
    }
    saved.restore(display);
    device.screenShown(returnTo);
}

}  // namespace quendolin
