// SPDX-License-Identifier: GPL-3.0-or-later
// The display's pages and the records of their changes: screen modes, the
// draw and shown page, page copies, the palette and read-back. Each graphics
// page keeps where it may differ from a page it was copied from, so that a
// copy moves only that difference and a host redraws only where the shown
// picture changed. The rest of the display is in files of its own: drawing
// (display_drawing.cpp), flood fills (display_fill.cpp), text and numbers
// (display_text.cpp) and remembered drawings (display_remembered.cpp).
#include "display.h"

#include <algorithm>
#include <cassert>

#include "display_internal.h"

namespace quendolin {

namespace {

constexpr std::array<int, 16> defaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                56, 57, 58, 59, 60, 61, 62, 63};

PixelRect unite(PixelRect a, PixelRect b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool contains(PixelRect outer, PixelRect inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

void ChangedArea::add(PixelRect rect) {
    if (rect.empty()) return;
    for (std::size_t i = 0; i < count_; ++i)
        if (contains(rects_[i], rect)) return;
    // Rectangles the new one covers go; one it touches without waste takes it in.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (!contains(rect, rects_[i])) rects_[kept++] = rects_[i];
    count_ = kept;
    for (std::size_t i = 0; i < count_; ++i) {
        if (unite(rects_[i], rect).area() <= rects_[i].area() + rect.area()) {
            const PixelRect merged = unite(rects_[i], rect);
            rects_[i] = rects_[--count_];
            add(merged);
            return;
        }
    }
    if (count_ < capacity) {
        rects_[count_++] = rect;
        return;
    }
    // Full: the rectangle that grows least takes the new one in.
    std::size_t best = 0;
    long long bestGrowth = -1;
    for (std::size_t i = 0; i < count_; ++i) {
        const long long growth = unite(rects_[i], rect).area() - rects_[i].area();
        if (bestGrowth < 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    const PixelRect merged = unite(rects_[best], rect);
    rects_[best] = rects_[--count_];
    add(merged);
}

void ChangedArea::add(const ChangedArea& other) {
    for (const PixelRect& rect : other.rects()) add(rect);
}

Display::Display() {
    for (auto& page : pixels_) page.assign(screenWidth * screenHeight, 0);
    for (auto& page : cells_) page.assign(textColumns * textRows, TextCell{});
    fillStack_.reserve(screenWidth * 4);
    palette_ = defaultPalette;
}

int Display::pageCount() const {
    return mode_ == ScreenMode::graphics ? graphicsPages : mode_ == ScreenMode::text ? textPages : 1;
}

void Display::resetForMode(ScreenMode mode) {
    if (recording_) spoilRecording();
    mode_ = mode;
    for (auto& page : pixels_) std::fill(page.begin(), page.end(), std::uint8_t{0});
    for (auto& page : cells_) std::fill(page.begin(), page.end(), TextCell{' ', 7, 0});
    for (auto& id : contentIds_) id = nextContentId_++;
    resetChangeRecords();
    palette_ = defaultPalette;
    ++paletteVersion_;
    foreground_ = mode == ScreenMode::graphics ? 15 : 7;
    background_ = 0;
    viewX1_ = 0;
    viewY1_ = 0;
    viewX2_ = screenWidth - 1;
    viewY2_ = screenHeight - 1;
    viewportAbsolute_ = false;
    viewportActive_ = false;
    windowActive_ = false;
    drawPage_ = 0;
    shownPage_ = 0;
    cursors_.fill(Cursor{});
    cursorVisible_ = false;
}

void Display::setGraphicsMode() {
    if (mode_ != ScreenMode::graphics) resetForMode(ScreenMode::graphics);
}

void Display::setTextMode() {
    if (mode_ != ScreenMode::text) resetForMode(ScreenMode::text);
}

void Display::setPages(std::optional<int> drawPage, std::optional<int> shownPage) {
    assert(mode_ != ScreenMode::startup && "setPages before a screen mode was set");
    const int newDraw = drawPage.value_or(drawPage_);
    const int newShown = shownPage.value_or(shownPage_);
    assert(newDraw >= 0 && newDraw < pageCount() && "draw page out of range");
    assert(newShown >= 0 && newShown < pageCount() && "shown page out of range");
    if (newDraw == drawPage_ && newShown == shownPage_) return;
    if (newShown != shownPage_ && mode_ == ScreenMode::graphics) shownChanged(difference(shownPage_, newShown));
    drawPage_ = newDraw;
    shownPage_ = newShown;
    foreground_ = mode_ == ScreenMode::graphics ? 15 : 7;
    background_ = 0;
}

void Display::copyPage(int fromPage, int toPage) {
    assert(fromPage >= 0 && fromPage < pageCount() && "copy from a page out of range");
    assert(toPage >= 0 && toPage < pageCount() && "copy to a page out of range");
    if (recording_) spoilRecording();
    if (fromPage == toPage || contentIds_[fromPage] == contentIds_[toPage]) return;
    if (mode_ == ScreenMode::graphics) {
        // Only where the pages differ; afterwards both start a new record.
        const ChangedArea area = difference(fromPage, toPage);
        const std::uint8_t* const from = pixels_[fromPage].data();
        std::uint8_t* const to = pixels_[toPage].data();
        for (const PixelRect& rect : area.rects()) {
            const auto width = static_cast<std::size_t>(rect.right - rect.left + 1);
            if (width == 1) {
                // an upright line: a call per pixel would cost more than the copy
                for (int at = rect.top * screenWidth + rect.left; at <= rect.bottom * screenWidth + rect.left;
                     at += screenWidth)
                    to[at] = from[at];
                continue;
            }
            for (int y = rect.top; y <= rect.bottom; ++y) {
                const int at = y * screenWidth + rect.left;
                copyRun(to + at, from + at, width);
            }
        }
        if (toPage == shownPage_) shownChanged(area);
        changeBase_[fromPage] = changeBase_[toPage] = contentIds_[fromPage];
        changes_[fromPage].clear();
        changes_[toPage].clear();
    } else {
        cells_[toPage] = cells_[fromPage];
    }
    contentIds_[toPage] = contentIds_[fromPage];
}

void Display::clearScreen() {
    if (mode_ == ScreenMode::graphics) {
        if (viewportActive_) {
            fillRect(viewX1_, viewY1_, viewX2_, viewY2_, 0);
        } else {
            fillRect(0, 0, screenWidth - 1, screenHeight - 1, 0);
            cursors_[drawPage_] = Cursor{};
        }
        touchDrawPage();
    } else if (mode_ == ScreenMode::text) {
        auto& page = cells_[drawPage_];
        std::fill(page.begin(), page.begin() + textColumns * textWindowLastRow,
                  TextCell{' ', static_cast<std::uint8_t>(foreground_),
                           static_cast<std::uint8_t>(background_)});
        cursors_[drawPage_] = Cursor{};
        touchDrawPage();
    }
}

void Display::setPalette(int attribute, int displayColour) {
    assert(attribute >= 0 && attribute <= 15 && "palette attribute out of range");
    assert(displayColour >= 0 && displayColour <= 63 && "display colour out of range");
    palette_[attribute] = displayColour;
    ++paletteVersion_;
}

void Display::resetPalette() {
    palette_ = defaultPalette;
    ++paletteVersion_;
}

void Display::touch(int page) {
    if (mode_ != ScreenMode::graphics) {
        contentIds_[page] = nextContentId_++;
        if (recording_) spoilRecording();
        return;
    }
    const PixelRect area = opArea_;
    opArea_ = noWrite;
    // A drawing that changed no pixel leaves the page's picture as it was.
    if (area.empty()) return;
    contentIds_[page] = nextContentId_++;
    changes_[page].add(area);
    if (page == shownPage_) frameChange_.add(area);
}

void Display::resetChangeRecords() {
    for (int page = 0; page < graphicsPages; ++page) {
        changeBase_[page] = contentIds_[page];
        changes_[page].clear();
    }
    opArea_ = noWrite;
    frameChange_.clear();
    frameChange_.add(wholeScreen);
}

ChangedArea Display::difference(int page, int other) const {
    ChangedArea area;
    if (contentIds_[page] == contentIds_[other]) return area;
    if (changeBase_[other] == contentIds_[page]) return changes_[other];
    if (changeBase_[page] == contentIds_[other]) return changes_[page];
    if (changeBase_[page] == changeBase_[other]) {
        area = changes_[page];
        area.add(changes_[other]);
        return area;
    }
    area.add(wholeScreen);
    return area;
}

void Display::shownChanged(const ChangedArea& area) { frameChange_.add(area); }

int Display::pixel(int page, int x, int y) const {
    assert(page >= 0 && page < graphicsPages && x >= 0 && x < screenWidth && y >= 0 &&
           y < screenHeight);
    if (recording_) spoilRecording();
    return pixels_[page][y * screenWidth + x];
}

TextCell Display::cell(int page, int row, int column) const {
    assert(page >= 0 && page < textPages && row >= 1 && row <= textRows && column >= 1 &&
           column <= textColumns);
    return cells_[page][(row - 1) * textColumns + (column - 1)];
}

std::span<const std::uint8_t> Display::pagePixels(int page) const {
    if (recording_) spoilRecording();
    return pixels_[page];
}
std::span<const TextCell> Display::pageCells(int page) const { return cells_[page]; }

FrameStamp Display::frameStamp() const {
    return {mode_, shownPage_, contentIds_[shownPage_], paletteVersion_, highlightVersion_};
}

void Display::setHighlight(std::optional<PixelRect> area) {
    if (area == highlight_) return;
    if (highlight_) frameChange_.add(*highlight_);
    if (area) frameChange_.add(*area);
    highlight_ = area;
    ++highlightVersion_;
}

std::optional<Highlight> Display::highlight() const {
    if (!highlight_ || mode_ == ScreenMode::startup) return std::nullopt;
    const PixelRect area = *highlight_;
    std::array<int, 16> paperCount{};
    std::array<int, 16> inkCount{};
    if (mode_ == ScreenMode::graphics) {
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) ++paperCount[static_cast<std::size_t>(pixel(shownPage_, x, y) & 15)];
        }
    } else {
        const int cellPixels = screenWidth / textColumns;
        for (int row = area.top / cellHeight; row <= area.bottom / cellHeight && row < textRows; ++row) {
            for (int column = area.left / cellPixels; column <= area.right / cellPixels && column < textColumns; ++column) {
                const TextCell c = cell(shownPage_, row + 1, column + 1);
                ++paperCount[static_cast<std::size_t>(c.background & 7)];
                ++inkCount[static_cast<std::size_t>(c.foreground & 15)];
            }
        }
    }
    const auto most = [](const std::array<int, 16>& counts) {
        return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    };
    const int paper = most(paperCount);
    if (mode_ == ScreenMode::graphics) {
        paperCount[static_cast<std::size_t>(paper)] = 0;
        inkCount = paperCount;
    }
    const int yellow = static_cast<int>(Colour::yellow);
    const bool yellowTaken = paper == yellow || most(inkCount) == yellow;
    return Highlight{area, paper, yellowTaken ? static_cast<int>(Colour::lightRed) : yellow};
}

bool Display::takeFrameChange() {
    const FrameStamp now = frameStamp();
    if (everTaken_ && now == lastTakenFrame_) {
        frameChange_.clear();
        return false;
    }
    lastFrameChange_.clear();
    // Text pages, a new mode or new colours change the picture as a whole.
    if (!everTaken_ || now.mode != ScreenMode::graphics || now.mode != lastTakenFrame_.mode ||
        now.palette != lastTakenFrame_.palette) {
        lastFrameChange_.add(wholeScreen);
    } else {
        lastFrameChange_ = frameChange_;
    }
    frameChange_.clear();
    everTaken_ = true;
    lastTakenFrame_ = now;
    return true;
}

}  // namespace quendolin
