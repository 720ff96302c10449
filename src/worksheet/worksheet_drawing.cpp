// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_drawing.h"

#include <cmath>

#include "device/display.h"

namespace quendolin::pdf {

namespace {

constexpr std::string_view fontFamily = "DejaVu Sans";

double utf8Width(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    return extents.x_advance;
}

struct Direction2 {
    double x;
    double y;
};
Direction2 clockwiseFromTwelve(double degrees) {
    const double radians = degrees * M_PI / 180.0;
    return {std::sin(radians), -std::cos(radians)};
}
// The screen's divisions, whose angles count from nine o'clock.
Direction2 divisionDirection(int position) {
    const double angle = handAngle(position);
    return {-std::cos(angle), -std::sin(angle)};
}

void drawHand(cairo_t* cr, const FacePlace& face, double degrees, double length, double width) {
    const Direction2 d = clockwiseFromTwelve(degrees);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeLine(cr, face.centreX, face.centreY, face.centreX + d.x * length * face.scale,
               face.centreY + d.y * length * face.scale, width * face.scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void drawCircle(cairo_t* cr, double x, double y, double radius, double width) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawNumerals(cairo_t* cr, const FacePlace& face, const DialGeometry& dial) {
    // The screen's digits are 7 pixels high, drawn flattened like the dial.
    const double digitHeight = 7.0 / defaultCircleAspect * face.scale;
    useFont(cr, 1.0);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    useFont(cr, digitHeight / zero.height);
    for (int numeral = 1; numeral <= 12; ++numeral) {
        const ScreenPoint place = numeralCentre(numeral);
        const double x = face.centreX + (place.x - static_cast<float>(dial.centre.x)) * face.scale;
        const double y = face.centreY + (place.y - static_cast<float>(dial.centre.y)) / defaultCircleAspect * face.scale;
        const std::string text = std::to_string(numeral);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        cairo_move_to(cr, x - extents.x_bearing - extents.width / 2, y - extents.y_bearing - extents.height / 2);
        cairo_text_path(cr, text.c_str());
    }
    // Outlines, not text: the dial's figures are no words of the sheet.
    cairo_fill(cr);
}

constexpr double rimWidth = 2.0;  // in pixels of the dial, like every width of the face
constexpr double minuteHandWidth = 2.4;
constexpr double hourHandWidth = 5.0;
constexpr double hourTickInset = 2.0;

}  // namespace

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

double bodyBottom(Paper paper) { return pageSize(paper).height - margin - footerHeight; }
double bodyWidth(Paper paper) { return pageSize(paper).width - 2 * margin; }

void useFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, std::string(fontFamily).c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, std::string_view text, double size, bool bold) {
    useFont(cr, size, bold);
    return utf8Width(cr, cp437ToUtf8(text));
}

void showText(cairo_t* cr, std::string_view text, double x, double y, double size, bool bold, Align align,
              std::optional<double> maxWidth) {
    showUtf8Text(cr, cp437ToUtf8(text), x, y, size, bold, align, maxWidth);
}

void showUtf8Text(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold, Align align,
                  std::optional<double> maxWidth) {
    useFont(cr, size, bold);
    double width = utf8Width(cr, utf8);
    if (maxWidth && width > *maxWidth) {
        useFont(cr, size * *maxWidth / width, bold);
        width = utf8Width(cr, utf8);
    }
    const double left = align == Align::centre ? x - width / 2 : align == Align::right ? x - width : x;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, utf8.c_str());
}

void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void strokeBox(cairo_t* cr, double x, double y, double width, double height, double lineWidth) {
    cairo_set_line_width(cr, lineWidth);
    cairo_rectangle(cr, x, y, width, height);
    cairo_stroke(cr);
}

std::string numberLabel(std::size_t index) { return std::to_string(index + 1) + "."; }

std::string digitsOf(const ClockTime& time) {
    if (time.clockType == ClockType::twelveHour) return std::to_string(time.hour) + ":" + twoDigits(time.minute);
    return twoDigits(time.hourOfDay()) + ":" + twoDigits(time.minute);
}

std::vector<std::string> sentenceLines(const TimeSentences& sentences) {
    if (sentences.official == sentences.colloquial) return {sentences.official};
    return {sentences.official, sentences.colloquial};
}

const ClockTime& clockOf(const Exercise& exercise) {
    if (const auto* match = std::get_if<MatchTask>(&exercise.task)) return match->time;
    if (const auto* choice = std::get_if<ChoiceTask>(&exercise.task)) return choice->time;
    return std::get<ClockTime>(exercise.task);
}

void drawFace(cairo_t* cr, const FacePlace& face, std::optional<HandsAt> hands) {
    const DialGeometry dial = dialGeometry();
    const double s = face.scale;
    drawCircle(cr, face.centreX, face.centreY, dial.rimOuterRadius * s, rimWidth * s);
    drawCircle(cr, face.centreX, face.centreY, dial.rimInnerRadius * s, rimWidth * s / 3);
    // The 60 divisions in the rim, the hours' reaching inside it.
    for (int position = 0; position < dialPositions; ++position) {
        const bool hour = position % 5 == 0;
        const Direction2 d = divisionDirection(position);
        const double inner = (hour ? dial.rimInnerRadius - hourTickInset : dial.rimInnerRadius) * s;
        const double outer = dial.rimOuterRadius * s;
        strokeLine(cr, face.centreX + d.x * inner, face.centreY + d.y * inner, face.centreX + d.x * outer,
                   face.centreY + d.y * outer, (hour ? rimWidth : rimWidth / 3) * s);
    }
    drawNumerals(cr, face, dial);
    if (hands) drawHands(cr, face, *hands);
    cairo_new_sub_path(cr);
    cairo_arc(cr, face.centreX, face.centreY, dial.hubRadius * s, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawHands(cairo_t* cr, const FacePlace& face, HandsAt hands) {
    drawHand(cr, face, paperMinuteHandDegrees(hands.minute), paperMinuteHandLength, minuteHandWidth);
    drawHand(cr, face, paperHourHandDegrees(hands.hour, hands.minute), paperHourHandLength, hourHandWidth);
}

namespace {

// The display's measures, as parts of the face's diameter.
constexpr double segmentDigitWidth = 0.16;
constexpr double segmentDigitHeight = 0.32;
constexpr double segmentDigitGap = 0.04;
constexpr double segmentColonWidth = 0.08;
constexpr double segmentThickness = 0.032;
constexpr double displayHeight = 0.54;

// Which segments each digit lights, top, top right, bottom right, bottom,
// bottom left, top left, middle.
constexpr std::array<std::array<bool, 7>, 10> digitSegments = {{
    {true, true, true, true, true, true, false},
    {false, true, true, false, false, false, false},
    {true, true, false, true, true, false, true},
    {true, true, true, true, false, false, true},
    {false, true, true, false, false, true, true},
    {true, false, true, true, false, true, true},
    {true, false, true, true, true, true, true},
    {true, true, true, false, false, false, false},
    {true, true, true, true, true, true, true},
    {true, true, true, true, false, true, true},
}};

double diameterOf(const FacePlace& face) { return 2.0 * dialGeometry().caseRadius * face.scale; }

double digitLeft(const FacePlace& face, int digit) {
    const double d = diameterOf(face);
    const double total = 4 * segmentDigitWidth + 3 * segmentDigitGap + segmentColonWidth;
    return face.centreX - total * d / 2 + digit * (segmentDigitWidth + segmentDigitGap) * d +
           (digit >= 2 ? segmentColonWidth * d : 0.0);
}

void drawDigitalClock(cairo_t* cr, const FacePlace& face, const ClockTime& time) {
    const double d = diameterOf(face);
    strokeBox(cr, face.centreX - d / 2, face.centreY - displayHeight * d / 2, d, displayHeight * d, 1.2);
    const int hour = time.clockType == ClockType::twelveHour ? time.hour : time.hourOfDay();
    const std::array<int, 4> digits = {hour / 10, hour % 10, time.minute / 10, time.minute % 10};
    const bool blankFirst = time.clockType == ClockType::twelveHour && hour < 10;
    const std::array<DigitSegments, 4> middles = digitalSegmentMiddles(face);
    const double w = segmentDigitWidth * d;
    const double h = segmentDigitHeight * d;
    const double t = segmentThickness * d;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (std::size_t digit = 0; digit < 4; ++digit) {
        if (digit == 0 && blankFirst) continue;
        const auto& lit = digitSegments[static_cast<std::size_t>(digits[digit])];
        for (std::size_t segment = 0; segment < 7; ++segment) {
            if (!lit[segment]) continue;
            const SegmentPoint m = middles[digit][segment];
            const bool across = segment == 0 || segment == 3 || segment == 6;
            const double half = (across ? w : h / 2) / 2 - t;
            if (across) {
                strokeLine(cr, m.x - half, m.y, m.x + half, m.y, t);
            } else {
                strokeLine(cr, m.x, m.y - half, m.x, m.y + half, t);
            }
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double colonX = digitLeft(face, 1) + w + (segmentDigitGap + segmentColonWidth) * d / 2;
    for (const double y : {face.centreY - h / 5, face.centreY + h / 5}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, colonX, y, t * 0.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

void drawFaceToRead(cairo_t* cr, const FacePlace& face, const ClockTime& time, FaceStyle style) {
    switch (style) {
    case FaceStyle::dial: drawFace(cr, face, HandsAt{time.hour, time.minute}); return;
    case FaceStyle::hourHand:
        drawFace(cr, face, std::nullopt);
        drawHand(cr, face, paperHourHandDegrees(time.hour, time.minute), paperHourHandLength, hourHandWidth);
        return;
    case FaceStyle::digital: drawDigitalClock(cr, face, time); return;
    }
}

// A mid grey that prints as grey and is read back as neither white nor black.
constexpr double greyLevel = 0.55;

Grey::Grey(cairo_t* cr) : cr_(cr) {
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, greyLevel, greyLevel, greyLevel);
}
Grey::~Grey() { cairo_restore(cr_); }

FacePlace faceAt(double left, double top, double diameter) {
    return {left + diameter / 2, top + diameter / 2, diameter / (2 * dialGeometry().caseRadius)};
}

void drawTitle(cairo_t* cr, const Titles& titles, Paper paper, int sheetNumber) {
    const double width = bodyWidth(paper);
    showText(cr, titles.german, margin, margin + 18, 20, true);
    if (sheetNumber > 0) {
        showText(cr, "Blatt " + std::to_string(sheetNumber), margin + width, margin + 18, 14, true, Align::right);
    }
    showText(cr, titles.english, margin, margin + 35, 10.5, false, Align::left, width);
}

void drawFooter(cairo_t* cr, Paper paper, const std::string& text) {
    const PageSize size = pageSize(paper);
    showText(cr, text, size.width / 2, size.height - margin, 9, false, Align::centre);
}

std::string pageOf(int page, int pages) { return "Seite " + std::to_string(page) + " von " + std::to_string(pages); }

}  // namespace quendolin::pdf

namespace quendolin {

std::array<DigitSegments, 4> digitalSegmentMiddles(const FacePlace& face) {
    using namespace pdf;
    const double d = diameterOf(face);
    const double w = segmentDigitWidth * d;
    const double h = segmentDigitHeight * d;
    const double top = face.centreY - h / 2;
    std::array<DigitSegments, 4> middles{};
    for (int digit = 0; digit < 4; ++digit) {
        const double left = digitLeft(face, digit);
        middles[static_cast<std::size_t>(digit)] = {{{left + w / 2, top},
                                                     {left + w, top + h / 4},
                                                     {left + w, top + 3 * h / 4},
                                                     {left + w / 2, top + h},
                                                     {left, top + 3 * h / 4},
                                                     {left, top + h / 4},
                                                     {left + w / 2, top + h / 2}}};
    }
    return middles;
}

}  // namespace quendolin
