// SPDX-License-Identifier: GPL-3.0-or-later
// The answer key: one entry an exercise in one column, or two where every
// entry fits half the width; each sheet's entries under its number.
#include <algorithm>

#include "worksheet/worksheet_drawing.h"

namespace quendolin::pdf {

namespace {

constexpr Titles keyTitles = {"Lösungen"_cp, "Answer key"};

constexpr double keyTextSize = 10.0;
constexpr double keyLinePitch = 1.3 * keyTextSize;
constexpr double keyFaceDiameter = 15.0 * mm;
constexpr double keyEntryGap = 5.0;
constexpr double keyLabelWidth = 24.0;

struct KeyEntry {
    std::string label;
    std::vector<std::string> lines;
    std::optional<HandsAt> face;
    bool heading = false;
    // "Blatt k" of the sheet the entry answers, in a class set; empty otherwise.
    std::string sheetHeading;
    double height() const {
        const double text = keyLinePitch * static_cast<double>(lines.size());
        return (face ? std::max(text, keyFaceDiameter) : text) + keyEntryGap;
    }
};

std::string measureAnswerLine(const MeasureTask& task) {
    const MeasureColumns columns = measureColumns(task.category);
    const std::string givenUnit(task.metricGiven ? columns.metricUnit : columns.americanUnit);
    const std::string answerUnit(task.metricGiven ? columns.americanUnit : columns.metricUnit);
    return task.given + " " + givenUnit + " = " + task.answer + " " + answerUnit;
}

KeyEntry keyEntry(const Exercise& exercise, std::size_t index) {
    KeyEntry entry{numberLabel(index), {}, std::nullopt, false, ""};
    switch (exercise.kind) {
    case ExerciseKind::date: entry.lines = {std::get<DateTask>(exercise.task).sentence}; break;
    case ExerciseKind::measure: entry.lines = {measureAnswerLine(std::get<MeasureTask>(exercise.task))}; break;
    case ExerciseKind::dateInUse: entry.lines = {std::get<DateInUseTask>(exercise.task).answer}; break;
    case ExerciseKind::calendarQuestion: entry.lines = {std::get<CalendarTask>(exercise.task).answer}; break;
    case ExerciseKind::matchTime: {
        // The letters to join the face to, then what they stand for.
        const MatchTask& task = std::get<MatchTask>(exercise.task);
        entry.lines = {std::string(1, static_cast<char>('A' + task.digitsRow)) + " " +
                       std::string(1, static_cast<char>('a' + task.sentenceRow)) + "   " + digitsOf(task.time) + "   " +
                       task.time.sentences.colloquial};
        break;
    }
    case ExerciseKind::chooseSentence: {
        const ChoiceTask& task = std::get<ChoiceTask>(exercise.task);
        entry.lines = {std::string(1, static_cast<char>('a' + task.right)) + ")  " +
                       task.sentences[static_cast<std::size_t>(task.right)]};
        break;
    }
    case ExerciseKind::measureSentence: {
        const MeasureSentenceTask& task = std::get<MeasureSentenceTask>(exercise.task);
        entry.lines = {task.answer + "   (" + task.given + ")"};
        break;
    }
    case ExerciseKind::timeInUse: entry.lines = {std::get<TimeInUseTask>(exercise.task).answer}; break;
    default: {
        const ClockTime& time = clockOf(exercise);
        entry.lines = sentenceLines(time.sentences);
        entry.lines.front() = digitsOf(time) + "   " + entry.lines.front();
        if (exercise.kind == ExerciseKind::drawHands) entry.face = HandsAt{time.hour, time.minute};
        break;
    }
    }
    return entry;
}

KeyEntry headingEntry(const std::string& heading) { return {heading, {""}, std::nullopt, true, heading}; }

std::vector<KeyEntry> keyEntries(const WorksheetSet& set) {
    std::vector<KeyEntry> entries;
    for (const Worksheet& sheet : set.sheets) {
        const std::string heading = sheet.number > 0 ? "Blatt " + std::to_string(sheet.number) : "";
        if (!heading.empty()) entries.push_back(headingEntry(heading));
        for (std::size_t index = 0; index < sheet.exercises.size(); ++index) {
            entries.push_back(keyEntry(sheet.exercises[index], index));
            entries.back().sheetHeading = heading;
        }
    }
    return entries;
}

double entryTextX(const KeyEntry& entry) { return keyLabelWidth + (entry.face ? keyFaceDiameter + 8 : 0); }

double entryWidth(cairo_t* cr, const KeyEntry& entry) {
    double widest = 0;
    for (const std::string& line : entry.lines) widest = std::max(widest, textWidth(cr, line, keyTextSize));
    return entryTextX(entry) + widest;
}

void drawKeyEntry(cairo_t* cr, const KeyEntry& entry, double x, double y, double width) {
    const double firstBaseline = y + keyTextSize;
    if (entry.heading) {
        showText(cr, entry.label, x, firstBaseline + 2, 12, true);
        return;
    }
    showText(cr, entry.label, x, firstBaseline, keyTextSize, true);
    if (entry.face) drawFace(cr, faceAt(x + keyLabelWidth, y, keyFaceDiameter), entry.face);
    const double textX = x + entryTextX(entry);
    for (std::size_t line = 0; line < entry.lines.size(); ++line) {
        showText(cr, entry.lines[line], textX, firstBaseline + keyLinePitch * static_cast<double>(line), keyTextSize,
                 false, Align::left, width - entryTextX(entry));
    }
}

struct PlacedKeyEntry {
    KeyEntry entry;
    int page;  // from the key's first page
    double x;
    double y;
};

// The entries down the columns and pages. A column that goes on with a
// sheet of a class set starts with that sheet's heading again, and a
// heading stays with the entry under it.
std::vector<PlacedKeyEntry> keyPlaces(cairo_t* cr, const std::vector<KeyEntry>& entries, Paper paper,
                                      double& columnWidth) {
    double widest = 0;
    for (const KeyEntry& entry : entries) widest = std::max(widest, entryWidth(cr, entry));
    const int columns = widest <= (bodyWidth(paper) - columnGap) / 2 ? 2 : 1;
    columnWidth = columns == 2 ? (bodyWidth(paper) - columnGap) / 2 : bodyWidth(paper);
    std::vector<PlacedKeyEntry> places;
    int page = 0;
    int column = 0;
    double y = keyBodyTop;
    const auto place = [&](const KeyEntry& entry) {
        places.push_back({entry, page, margin + column * (columnWidth + columnGap), y});
        y += entry.height();
    };
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const KeyEntry& entry = entries[at];
        const double kept = entry.heading && at + 1 < entries.size() ? entries[at + 1].height() : 0.0;
        if (y + entry.height() + kept > bodyBottom(paper) && y > keyBodyTop) {
            if (++column == columns) {
                column = 0;
                ++page;
            }
            y = keyBodyTop;
            if (!entry.heading && !entry.sheetHeading.empty()) place(headingEntry(entry.sheetHeading));
        }
        place(entry);
    }
    return places;
}

}  // namespace

void drawKey(cairo_t* cr, const WorksheetSet& set) {
    const Paper paper = set.sheets.front().paper;
    const std::vector<KeyEntry> entries = keyEntries(set);
    double columnWidth = 0;
    const std::vector<PlacedKeyEntry> places = keyPlaces(cr, entries, paper, columnWidth);
    const int pages = places.empty() ? 1 : places.back().page + 1;
    const std::string seedText = "--seed " + std::to_string(set.seed) +
                                 (set.sheets.front().number > 0 ? " --class " + std::to_string(set.sheets.size()) : "");
    std::size_t at = 0;
    for (int page = 0; page < pages; ++page) {
        drawTitle(cr, keyTitles, paper, 0);
        for (; at < places.size() && places[at].page == page; ++at) {
            drawKeyEntry(cr, places[at].entry, places[at].x, places[at].y, columnWidth);
        }
        drawFooter(cr, paper,
                   "Quendolin" + std::string(separator) + seedText + std::string(separator) + "Lösungen, "_cp +
                       pageOf(page + 1, pages));
        cairo_show_page(cr);
    }
}

}  // namespace quendolin::pdf
