// SPDX-License-Identifier: GPL-3.0-or-later
// What the worksheets and their key are drawn with in cairo: the page's
// measures, text in DejaVu Sans, lines, the clock face from the screen
// clock's own dial, and the page's title and footer.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "worksheet/worksheet_pdf.h"

namespace quendolin::pdf {

constexpr double mm = pointsPerMillimetre;
// Text and lines keep two millimetres inside the printers' margin, for the
// ascents of accents and the width of strokes.
constexpr double margin = (inkMarginMillimetres + 2.0) * mm;
constexpr double bodyTop = margin + 84.0;       // under the title, the level and the name line
constexpr double footerHeight = 16.0;
constexpr double keyBodyTop = margin + 46.0;    // under the key's title
constexpr double columnGap = 14.0;

constexpr std::string_view separator = "  ·  "_cp;

using Cairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A PDF surface's writer into the std::string at `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length);

double bodyBottom(Paper paper);
double bodyWidth(Paper paper);

// Text

void useFont(cairo_t* cr, double size, bool bold = false);
double textWidth(cairo_t* cr, std::string_view text, double size, bool bold = false);

enum class Align { left, centre, right };

// Code page 437 text at a baseline; a text wider than maxWidth is set smaller.
void showText(cairo_t* cr, std::string_view text, double x, double y, double size, bool bold = false,
              Align align = Align::left, std::optional<double> maxWidth = std::nullopt);
// The same for a UTF-8 text, for signs the code page lacks (×, −).
void showUtf8Text(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold = false,
                  Align align = Align::left, std::optional<double> maxWidth = std::nullopt);
void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width);
void strokeBox(cairo_t* cr, double x, double y, double width, double height, double lineWidth);

// "12." before the exercise at `index`.
std::string numberLabel(std::size_t index);
// "14:35" on the 24-hour clock, "2:35" on the 12-hour one.
std::string digitsOf(const ClockTime& time);
// Sentences as given: one line when both are the same.
std::vector<std::string> sentenceLines(const TimeSentences& sentences);
const ClockTime& clockOf(const Exercise& exercise);

// The face

struct HandsAt {
    int hour;
    int minute;
};

// The face of `face`, with the hands at a time or without any.
void drawFace(cairo_t* cr, const FacePlace& face, std::optional<HandsAt> hands);
// The hands alone, over a face drawn without them.
void drawHands(cairo_t* cr, const FacePlace& face, HandsAt hands);
// A face to read in its style: a dial with both hands or the hour hand
// alone, or the time's digits on a seven-segment display.
void drawFaceToRead(cairo_t* cr, const FacePlace& face, const ClockTime& time, FaceStyle style);

// Ink in grey while it lives, as the worked example's answers are written.
class Grey {
public:
    explicit Grey(cairo_t* cr);
    ~Grey();
    Grey(const Grey&) = delete;
    Grey& operator=(const Grey&) = delete;

private:
    cairo_t* cr_;
};
// A face `diameter` wide whose top left is at left, top.
FacePlace faceAt(double left, double top, double diameter);

// Page furniture

struct Titles {
    std::string_view german;
    std::string_view english;
};

// The title at the top, with the sheet's number when it is one of a class set.
void drawTitle(cairo_t* cr, const Titles& titles, Paper paper, int sheetNumber);
void drawFooter(cairo_t* cr, Paper paper, const std::string& text);
// "Seite 2 von 3".
std::string pageOf(int page, int pages);

// The answer key after the pupils' pages: every exercise's answer.
void drawKey(cairo_t* cr, const WorksheetSet& set);

}  // namespace quendolin::pdf
