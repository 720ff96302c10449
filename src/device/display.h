// SPDX-License-Identifier: GPL-3.0-or-later
// The screen: two graphics pages of 640x350 four-bit colour numbers or eight
// pages of 40x25 coloured text cells, with palette, viewport, logical window
// and a text cursor per page. Pure C++: hosts read the shown page back out.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colour.h"

namespace quendolin {

enum class ScreenMode : std::uint8_t { startup, graphics, text };

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 350;
inline constexpr int graphicsPages = 2;
inline constexpr int textPages = 8;
inline constexpr int textRows = 25;
inline constexpr int graphicsColumns = 80;
inline constexpr int textColumns = 40;
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 14;
inline constexpr int useForeground = -1;
// A circle's height over its width unless told otherwise: round on the 4:3 screen.
inline constexpr double defaultCircleAspect = 187.0 / 256.0;

// An integer or a real as the number formatter tells them apart; real
// numbers keep their precision (float: 7 digits, double: 16).
struct Number {
    enum class Kind : std::uint8_t { integer, singlePrecision, doublePrecision };
    Kind kind;
    long long integer = 0;
    double real = 0.0;
    Number(int value) : kind(Kind::integer), integer(value) {}
    Number(long value) : kind(Kind::integer), integer(value) {}
    Number(long long value) : kind(Kind::integer), integer(value) {}
    Number(float value) : kind(Kind::singlePrecision), real(value) {}
    Number(double value) : kind(Kind::doublePrecision), real(value) {}
};

enum class NumberEnding : std::uint8_t { lineBreak, none, nextZone };

// A number 0-99 in two digits, "0" before a single one: a minute, a day or
// a month as the clock and the calendar write them.
inline std::string twoDigits(int number) {
    assert(number >= 0 && number <= 99 && "not a two-digit number");
    return {static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool operator==(const TextCell&) const = default;
};

// A rectangle of pixels, corners included; empty when left > right.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return left > right || top > bottom; }
    long long area() const { return empty() ? 0 : static_cast<long long>(right - left + 1) * (bottom - top + 1); }
    bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect wholeScreen{0, 0, screenWidth - 1, screenHeight - 1};

// Where a picture may differ from another one: a few rectangles, merged
// into fewer (and larger) ones when there are too many.
class ChangedArea {
public:
    static constexpr std::size_t capacity = 8;
    void add(PixelRect rect);
    void add(const ChangedArea& other);
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    std::span<const PixelRect> rects() const { return {rects_.data(), count_}; }

private:
    std::array<PixelRect, capacity> rects_{};
    std::size_t count_ = 0;
};

// Identifies what the shown picture consists of; it changes whenever the
// picture the user sees may have changed.
struct FrameStamp {
    ScreenMode mode = ScreenMode::startup;
    int shownPage = 0;
    std::uint64_t content = 0;
    std::uint64_t palette = 0;
    std::uint64_t highlight = 0;
    bool operator==(const FrameStamp&) const = default;
};

// The target under the pointer as the picture shows it: within `area`
// every pixel (or, in the text mode, every cell's ink) that is not the
// area's paper takes the colour `ink`.
struct Highlight {
    PixelRect area;
    int paper = 0;
    int ink = 0;
};

// Everything besides the pixels that decides what a drawing call puts
// where; two calls made in equal states draw alike over equal pixels.
struct DrawingState {
    ScreenMode mode = ScreenMode::startup;
    int drawPage = 0;
    int shownPage = 0;
    int foreground = 0;
    int background = 0;
    int viewX1 = 0, viewY1 = 0, viewX2 = 0, viewY2 = 0;
    bool viewportAbsolute = false;
    bool viewportActive = false;
    double windowX1 = 0, windowY1 = 0, windowX2 = 0, windowY2 = 0;
    bool windowActive = false;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorVisible = false;
    std::uint64_t paletteVersion = 0;
    bool operator==(const DrawingState&) const = default;
};

// What one drawing did to the draw page: the pixels it looked at before it
// drew over them, as they were; the pixels it drew, as it left them; and the
// state it ran in.
class RememberedDrawing {
    friend class Display;
    struct Run {
        int y;
        int left;
        int right;
        std::size_t at;  // where its pixels start in values_
    };
    bool known_ = false;
    DrawingState state_{};
    std::vector<Run> looked_;
    std::vector<Run> drawn_;
    std::vector<std::uint8_t> values_;
    PixelRect drawnArea_{};
};

class Display {
public:
    Display();

    // Modes and pages
    void setGraphicsMode();
    void setTextMode();
    void setPages(std::optional<int> drawPage, std::optional<int> shownPage);
    void copyPage(int fromPage, int toPage);
    void clearScreen();
    void setPalette(int attribute, int displayColour);
    void resetPalette();

    // Graphics; coordinates are pixels or logical window coordinates
    void drawLine(double x1, double y1, double x2, double y2, int colour);
    void drawBox(double x1, double y1, double x2, double y2, int colour);
    void fillBox(double x1, double y1, double x2, double y2, int colour);
    void setPixel(double x, double y, int colour);
    void drawCircle(double cx, double cy, double radius, int colour,
                    std::optional<double> aspect = std::nullopt);
    void floodFill(double x, double y, int paintColour, int borderColour);
    // tile: rows of four bytes (colour bits of weight 1, 2, 4, 8; bit 7 leftmost)
    void floodFillPattern(double x, double y, std::span<const std::uint8_t> tile,
                          int borderColour);
    void setViewport(int x1, int y1, int x2, int y2, std::optional<int> fill,
                     std::optional<int> border, bool absolute);
    void setWindow(double x1, double y1, double x2, double y2);

    // Runs draw(); where the same drawing ran before over the same pixels
    // in the same state, puts back what it drew instead. `memo` stands for
    // one drawing: what draw() does may depend on the display and nothing
    // else. A drawing that reads pixels back, copies pages or leaves the
    // state changed is drawn each time.
    template <typename Draw>
    void drawRemembered(RememberedDrawing& memo, Draw&& draw) {
        if (replay(memo)) return;
        const bool recording = startRecording();
        draw();
        if (recording) finishRecording(memo);
    }

    // Text
    void locate(int row, int column, std::optional<bool> cursorVisible = std::nullopt);
    void setColor(int foreground, std::optional<int> background = std::nullopt);
    void printText(std::string_view text, bool lineBreak);
    // locate and printText without a line break: the text at (row, column),
    // the cursor after it; given colours are set first, and stay.
    void writeAt(int row, int column, std::string_view text);
    void writeAt(int row, int column, std::string_view text, int foreground, int background);
    void printNumber(Number value, NumberEnding ending);
    static std::string formatNumber(Number value);
    static std::string formatTwoColumns(double number);

    // Read-back, for hosts and tests
    ScreenMode mode() const { return mode_; }
    int drawPage() const { return drawPage_; }
    int shownPage() const { return shownPage_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int cursorRow() const { return cursors_[drawPage_].row; }
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    int columns() const { return mode_ == ScreenMode::graphics ? graphicsColumns : textColumns; }
    int paletteEntry(int attribute) const { return palette_[attribute]; }
    int pixel(int page, int x, int y) const;
    TextCell cell(int page, int row, int column) const;
    std::span<const std::uint8_t> pagePixels(int page) const;
    std::span<const TextCell> pageCells(int page) const;
    FrameStamp frameStamp() const;

    // The device layer's wait loops hand the picture to the host when this
    // says it changed since the last call.
    bool takeFrameChange();
    // Where the picture taken by the last takeFrameChange may differ from
    // the one taken before it.
    const ChangedArea& lastFrameChange() const { return lastFrameChange_; }

    // The target under the pointer, drawn highlighted over the shown picture
    // wherever it is rendered (none: nothing highlighted); the pages keep
    // their pixels.
    void setHighlight(std::optional<PixelRect> area);
    // The highlight as it falls on the shown picture now: its paper is the
    // colour most of the area has, its ink yellow (light red where the
    // paper or the ink is yellow already).
    std::optional<Highlight> highlight() const;

private:
    struct Cursor {
        int row = 1;
        int column = 1;  // one past the last column: the next character wraps
    };
    struct PixelPoint {
        int x;
        int y;
    };

    int pageCount() const;
    DrawingState drawingState() const;
    bool replay(RememberedDrawing& memo);
    bool startRecording();
    void finishRecording(RememberedDrawing& memo);
    // Pixels of the draw page that decide what a drawing writes (a fill's
    // borders); noted before the drawing writes over them.
    void noteRead(int left, int top, int right, int bottom) {
        if (recording_) markRecord(left, top, right, bottom, lookedPixel);
    }
    static constexpr std::uint8_t drawnPixel = 1;
    static constexpr std::uint8_t lookedPixel = 2;
    void markRecord(int left, int top, int right, int bottom, std::uint8_t mark);
    void spoilRecording() const { recordSpoiled_ = true; }
    void resetForMode(ScreenMode mode);
    // A page changed where the pixel writers since the last call wrote
    // (opArea_); in the text mode the whole page counts as changed.
    void touch(int page);
    void touchDrawPage() { touch(drawPage_); }
    void noteWrite(int left, int top, int right, int bottom) {
        if (recording_) markRecord(left, top, right, bottom, drawnPixel);
        opArea_.left = std::min(opArea_.left, left);
        opArea_.top = std::min(opArea_.top, top);
        opArea_.right = std::max(opArea_.right, right);
        opArea_.bottom = std::max(opArea_.bottom, bottom);
    }
    // Where two graphics pages may differ, as far as their change records tell.
    ChangedArea difference(int page, int other) const;
    void shownChanged(const ChangedArea& area);
    void resetChangeRecords();
    int resolveColour(int colour) const;
    PixelPoint mapPoint(double x, double y) const;
    int mapRadius(double radius) const;
    void plot(int x, int y, int colour);
    void rasterLine(PixelPoint a, PixelPoint b, int colour);
    void fillRect(int x1, int y1, int x2, int y2, int colour);
    // paintRun(rowPixels, y, left, right) colours one filled run of a row.
    template <typename PaintRun>
    void fillRegion(PixelPoint start, int borderColour, PaintRun paintRun);
    void fillToOwnBorder(PixelPoint start, std::uint8_t colour);
    void putCharacter(std::uint8_t character);
    void newLine();
    void scrollTextWindow();

    ScreenMode mode_ = ScreenMode::startup;
    int drawPage_ = 0;
    int shownPage_ = 0;
    int foreground_ = 7;
    int background_ = 0;
    bool cursorVisible_ = false;
    std::array<int, 16> palette_{};
    std::array<Cursor, textPages> cursors_{};

    // viewport in screen pixels, sorted corners
    int viewX1_ = 0, viewY1_ = 0, viewX2_ = screenWidth - 1, viewY2_ = screenHeight - 1;
    bool viewportAbsolute_ = false;
    bool viewportActive_ = false;
    double windowX1_ = 0, windowY1_ = 0, windowX2_ = 0, windowY2_ = 0;
    bool windowActive_ = false;

    std::array<std::vector<std::uint8_t>, graphicsPages> pixels_;
    std::array<std::vector<TextCell>, textPages> cells_;
    // Content ids: a page that holds an id another page holds has the same
    // picture, which makes repeated page copies free.
    std::array<std::uint64_t, textPages> contentIds_{};
    std::uint64_t nextContentId_ = 1;
    // Each graphics page holds the picture of content id changeBase_ except
    // within changes_; a copy between pages copies only that difference.
    std::array<std::uint64_t, graphicsPages> changeBase_{};
    std::array<ChangedArea, graphicsPages> changes_{};
    static constexpr PixelRect noWrite{screenWidth, screenHeight, -1, -1};
    PixelRect opArea_ = noWrite;
    // Where the shown picture changed since the last takeFrameChange.
    ChangedArea frameChange_;
    ChangedArea lastFrameChange_;
    std::uint64_t paletteVersion_ = 0;
    std::optional<PixelRect> highlight_;
    std::uint64_t highlightVersion_ = 0;
    FrameStamp lastTakenFrame_{};
    bool everTaken_ = false;

    // The drawing being remembered: per pixel whether it was drawn and
    // whether it was looked at before, the area of those marks, the draw page
    // and the state before the drawing, and whether it did something a copy
    // cannot repeat.
    bool recording_ = false;
    mutable bool recordSpoiled_ = false;
    std::vector<std::uint8_t> recordMarks_;
    PixelRect recordArea_ = noWrite;
    std::vector<std::uint8_t> recordBefore_;
    DrawingState recordState_{};

    // scratch for flood fills, kept to avoid allocating per fill: which
    // pixels the fill may still take and where each row was worked out, the
    // seeds still to fill and the colours of a tile's rows
    struct FillRow {
        std::uint32_t mark;  // the fill that worked out this row
        int from;            // the columns it worked out
        int to;
    };
    std::vector<std::uint8_t> fillOpen_;
    std::array<FillRow, screenHeight> fillRows_{};
    std::uint32_t fillMark_ = 0;
    std::vector<PixelPoint> fillStack_;
    std::vector<std::uint8_t> fillPattern_;
};

}  // namespace quendolin
