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
constexpr std::array<int, 2> chartTitleRows = {3, 12};
constexpr std::array<int, 2> chartBaselines = {150, 276};
// The scale's "100 %" stands in columns 2-6, its marks right of it.
constexpr int scaleColumn = 2;
constexpr int chartLeft = 64;
constexpr int barWidth = 14;
constexpr int barStep = 17;
constexpr int chartHeight = 100;  // pixels for 100 %
constexpr int kindColumn = 54;
constexpr int weekRow = 16;

std::vector<int> lastPercents(RecordStore& store, std::string_view game) {
    std::vector<int> percents;
    for (const FinishedGame& g : store.lastGames(game, progressGamesShown)) percents.push_back(gamePercent(g));
    return percents;
}

// The games whose figures the screen of `of` shows.
std::vector<std::string_view> gamesOf(ProgressOf of) {
    if (of == ProgressOf::findTheDay) return {findTheDayName};
    return {setTheClockName, quizName, timeInUseName};
}

// The Monday of the week `back` weeks before the one of `today`.
std::chrono::sys_days mondayOf(const CivilTime& today, int back) {
    using namespace std::chrono;
    const sys_days day{year{today.year} / today.month / today.day};
    return day - (weekday{day} - Monday) - weeks{back};
}

// A game's chart, titled with the game's name.
void drawChart(Display& display, int chart, std::string_view game, const std::vector<int>& percents) {
    const auto c = static_cast<std::size_t>(chart);
    display.setColor(textColour);
    display.writeAt(chartTitleRows[c], 2, germanWord(gameWords, game));
    const int baseline = chartBaselines[c];
    // The axis with its scale: 0, 50 and 100 % marked and written beside
    // them, each in the row the mark runs through.
    display.drawLine(chartLeft - 4, baseline, chartLeft + progressGamesShown * barStep, baseline, dimColour);
    display.drawLine(chartLeft - 4, baseline, chartLeft - 4, baseline - chartHeight, dimColour);
    display.setColor(dimColour);
    for (int mark : {0, 50, 100}) {
        const int y = baseline - chartHeight * mark / 100;
        display.drawLine(chartLeft - 8, y, chartLeft - 4, y, dimColour);
        const std::string label = std::to_string(mark) + " %";
        display.writeAt(y / cellHeight + 1, scaleColumn, std::string(5 - label.size(), ' ') + label);
    }
    if (percents.empty()) {
        display.setColor(dimColour);
        display.writeAt(chartTitleRows[c] + 3, 10, "noch kein Spiel");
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

// The week of today and the four before it, each with its practice time
// or, where nothing was practised, "noch keine Übung".
void drawWeeks(Display& display, const std::vector<WeekTime>& weeks, const CivilTime& today) {
    display.setColor(textColour);
    display.writeAt(weekRow, kindColumn, "Übungszeit pro Woche:"_cp);
    using namespace std::chrono;
    int row = weekRow + 2;
    for (int back = weeksOfPractice - 1; back >= 0; --back) {
        const year_month_day shown{mondayOf(today, back)};
        const WeekTime week = isoWeekOf({static_cast<int>(shown.year()), static_cast<int>(unsigned{shown.month()}),
                                         static_cast<int>(unsigned{shown.day()})});
        const auto found = std::find_if(weeks.begin(), weeks.end(), [&](const WeekTime& w) {
            return w.isoYear == week.isoYear && w.isoWeek == week.isoWeek;
        });
        std::string line = "Woche " + twoDigits(week.isoWeek) + ": ";
        if (found == weeks.end()) {
            display.setColor(dimColour);
            line += "noch keine Übung"_cp;
        } else {
            display.setColor(textColour);
            line += std::to_string(static_cast<int>(found->seconds / 60.0 + 0.5)) + " Min.";
        }
        display.writeAt(row++, kindColumn, line);
    }
    display.setColor(textColour);
}

void drawProgress(Device& device, ProgressOf of) {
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
    const CivilTime today = device.host.civilTime();
    const Progress progress = progressFrom(*device.host.recordStore(), of, today);
    if (of == ProgressOf::findTheDay) {
        drawChart(display, 0, findTheDayName, progress.findTheDayPercents);
    } else {
        drawChart(display, 0, setTheClockName, progress.setTheClockPercents);
        drawChart(display, 1, quizName, progress.quizPercents);
    }
    drawKinds(display, progress.kinds);
    drawWeeks(display, progress.weeks, today);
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

Progress progressFrom(RecordStore& store, std::optional<ProgressOf> only, const CivilTime& today) {
    Progress progress;
    progress.setTheClockPercents = lastPercents(store, setTheClockName);
    progress.quizPercents = lastPercents(store, quizName);
    progress.findTheDayPercents = lastPercents(store, findTheDayName);
    const std::vector<std::string_view> games = only ? gamesOf(*only) : std::vector<std::string_view>{};
    for (const KindTotal& total : store.kindTotals(games)) {
        progress.kinds.push_back({total.kind, static_cast<int>(total.asked), static_cast<int>(total.right)});
    }
    std::stable_sort(progress.kinds.begin(), progress.kinds.end(), [](const KindShare& a, const KindShare& b) {
        return std::tuple(a.percent(), -a.asked) < std::tuple(b.percent(), -b.asked);
    });
    const std::chrono::sys_days firstMonday = mondayOf(today, weeksOfPractice - 1);
    std::map<std::pair<int, int>, double> weeks;
    for (const DaySeconds& day : store.daySeconds(games, firstMonday.time_since_epoch().count())) {
        const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day.day}}};
        const WeekTime week = isoWeekOf({static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                                         static_cast<int>(unsigned{date.day()})});
        weeks[{week.isoYear, week.isoWeek}] += day.seconds;
    }
    for (const auto& [week, seconds] : weeks) progress.weeks.push_back({week.first, week.second, seconds});
    return progress;
}

void showProgress(Device& device, ScreenKind returnTo, ProgressOf of) {
    Display& display = device.display;
    const SavedPages saved(display);
    display.setPages(display.shownPage(), std::nullopt);
    drawProgress(device, of);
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
