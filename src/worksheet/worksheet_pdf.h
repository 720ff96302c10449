// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet drawn to PDF with cairo: vectors in black on white, text in
// DejaVu Sans, the faces drawn from the screen clock's own dial.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/worksheet.h"

namespace quendolin {

// In PostScript points, 1/72 inch.
inline constexpr double pointsPerMillimetre = 72.0 / 25.4;

struct PageSize {
    double width;
    double height;
};
PageSize pageSize(Paper paper);

// No ink nearer the paper's edge than this: many printers cut below 10 mm.
inline constexpr double inkMarginMillimetres = 12.0;
// Room to write by hand with letters of this x-height.
inline constexpr double handwritingXHeightMillimetres = 5.0;

// The hands on paper, in pixels of the screen clock's dial (whose minute
// marks run from 90 to 100 pixels out): the minute hand reaches into the
// marks, the hour hand is clearly the shorter and turns on with every minute.
inline constexpr double paperMinuteHandLength = 94.0;
inline constexpr double paperHourHandLength = 52.0;
// Clockwise from twelve, in degrees.
double paperMinuteHandDegrees(int minute);
double paperHourHandDegrees(int hour, int minute);

// Where a face stands: its centre in points from the page's top left, and
// points per pixel of the screen clock's dial (whose case has a radius of
// 105 pixels).
struct FacePlace {
    double centreX;
    double centreY;
    double scale;
};

// The seven-segment display drawn in place of a face: four digits (the
// first blank for hours 1-9 of the 12-hour clock), a colon between the
// second and the third. Each digit's segments by their middles, in the order
// top, top right, bottom right, bottom, bottom left, top left, middle.
struct SegmentPoint {
    double x;
    double y;
};
using DigitSegments = std::array<SegmentPoint, 7>;
std::array<DigitSegments, 4> digitalSegmentMiddles(const FacePlace& face);

// Where an exercise stands on the pupils' pages.
struct PlacedExercise {
    int page;  // in the whole file, from 0
    std::size_t sheet;
    std::size_t exercise;
    double x;
    double y;
    double width;
    double height;
    std::optional<FacePlace> face;
    bool example;  // the sheet's worked example, which `exercise` does not count
};
// Every exercise of every sheet, sheet by sheet, each sheet's worked example
// first; each sheet starts a page.
std::vector<PlacedExercise> exerciseLayout(const WorksheetSet& set);

// The whole set: each sheet's pages, then the answer key for all. The same
// set gives the same bytes: the file carries no date.
std::string worksheetPdf(const WorksheetSet& set);

// The worksheet module's entry, extern "C" quendolinWorksheetPdf, gives its
// writer (worksheetPdf, which cairo draws); in the program worksheetPdf
// loads that module on first use.
using WorksheetPdfWriter = std::string (*)(const WorksheetSet& set);
using WorksheetPdfEntry = WorksheetPdfWriter (*)();

}  // namespace quendolin
