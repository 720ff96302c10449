// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet drawn to PDF with cairo: vectors in black on white, text in
// DejaVu Sans, the faces drawn from the screen clock's own geometry.
#pragma once

#include <string>

#include "worksheet/worksheet.h"

namespace quendolin {

// In PostScript points, 1/72 inch.
struct PageSize {
    double width;
    double height;
};
PageSize pageSize(Paper paper);

// Where a face of an exercise page stands: its centre in points from the
// page's top left, and points per pixel of the screen clock's dial (whose
// rim has a radius of 100 pixels).
struct FacePlace {
    double centreX;
    double centreY;
    double scale;
};
// indexOnPage counts from 0, across and then down.
FacePlace facePlace(Paper paper, WorksheetKind kind, int indexOnPage);
int pageCount(const Worksheet& sheet);

// The whole sheet, the answer key on its last page. The same sheet gives the
// same bytes: the file carries no date.
std::string worksheetPdf(const Worksheet& sheet);

// The worksheet module's entry, extern "C" quendolinWorksheetPdf, gives its
// writer (worksheetPdf, which cairo draws); in the program worksheetPdf
// loads that module on first use.
using WorksheetPdfWriter = std::string (*)(const Worksheet& sheet);
using WorksheetPdfEntry = WorksheetPdfWriter (*)();

}  // namespace quendolin
