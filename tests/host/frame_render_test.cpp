// SPDX-License-Identifier: GPL-3.0-or-later
// The picture brought up to date within the display's changed area: the
// pixels shown afterwards are the whole picture rendered afresh, and the
// rectangle it gives back is exactly where they changed.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "device/display.h"
#include "host/screen/frame_render.h"

namespace quendolin {
namespace {

std::vector<std::uint32_t> rendered(const Display& display) {
    std::vector<std::uint32_t> rgb(frameWidth * frameHeight);
    renderFrame(display, rgb);
    return rgb;
}

// The page's colour numbers as they are now.
std::vector<std::uint8_t> numbers(const Display& display) {
    const auto pixels = display.pagePixels(display.shownPage());
    return {pixels.begin(), pixels.end()};
}

TEST(RenderChanges, BringsTheShownPixelsUpToThePictureAndGivesTheChangedRectangle) {
    Display display;
    display.setGraphicsMode();
    display.fillBox(100, 50, 300, 200, 4);
    display.takeFrameChange();
    std::vector<std::uint32_t> shown = rendered(display);
    std::vector<std::uint8_t> shownNumbers = numbers(display);

    struct Case {
        const char* what;
        void (*draw)(Display&);
        PixelRect changed;
    };
    const Case cases[] = {
        {"a box drawn over part of another", [](Display& d) { d.fillBox(250, 180, 320, 220, 14); },
         {250, 180, 320, 220}},
        // The same pixels drawn again: the display may say they changed, but none did.
        {"the same box again", [](Display& d) { d.fillBox(250, 180, 320, 220, 14); }, {0, 0, -1, -1}},
        {"a box that hides part of itself in its own colour",
         [](Display& d) { d.fillBox(240, 170, 330, 230, 14); }, {240, 170, 330, 230}},
        {"two boxes far apart", [](Display& d) {
             d.fillBox(0, 0, 9, 9, 15);
             d.fillBox(630, 340, 639, 349, 2);
         }, {0, 0, 639, 349}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(display);
        const bool taken = display.takeFrameChange();
        if (!c.changed.empty()) {
            ASSERT_TRUE(taken);
        }
        PixelRect changed{frameWidth, frameHeight, -1, -1};
        for (const PixelRect& area : display.lastFrameChange().rects()) {
            const PixelRect block = renderChanges(display, shown, shownNumbers, area);
            if (block.empty()) continue;
            changed = {std::min(changed.left, block.left), std::min(changed.top, block.top),
                       std::max(changed.right, block.right), std::max(changed.bottom, block.bottom)};
        }
        EXPECT_EQ(changed.empty(), c.changed.empty());
        if (!c.changed.empty()) {
            EXPECT_EQ(changed, c.changed);
        }
        EXPECT_TRUE(shown == rendered(display));
        EXPECT_TRUE(shownNumbers == numbers(display));
    }
}

// The target under the pointer, drawn in its ink, comes and goes with the
// changes as renderFrame draws it, though the page's numbers stay the same.
TEST(RenderChanges, ShowsTheHighlightAndPutsThePixelsBackWhenItGoes) {
    Display display;
    display.setGraphicsMode();
    display.fillBox(100, 50, 300, 80, 1);
    display.fillBox(120, 60, 200, 70, 15);
    display.takeFrameChange();
    std::vector<std::uint32_t> shown = rendered(display);
    std::vector<std::uint8_t> shownNumbers = numbers(display);
    const auto bringUp = [&] {
        PixelRect changed{frameWidth, frameHeight, -1, -1};
        for (const PixelRect& area : display.lastFrameChange().rects()) {
            const PixelRect block = renderChanges(display, shown, shownNumbers, area);
            if (block.empty()) continue;
            changed = {std::min(changed.left, block.left), std::min(changed.top, block.top),
                       std::max(changed.right, block.right), std::max(changed.bottom, block.bottom)};
        }
        return changed;
    };
    const std::vector<std::uint32_t> plain = shown;
    display.setHighlight(PixelRect{100, 50, 300, 80});
    ASSERT_TRUE(display.takeFrameChange());
    ASSERT_TRUE(display.highlight().has_value());
    EXPECT_EQ(bringUp(), (PixelRect{120, 60, 200, 70}));
    EXPECT_TRUE(shown == rendered(display));
    EXPECT_FALSE(shown == plain);
    display.setHighlight(std::nullopt);
    ASSERT_TRUE(display.takeFrameChange());
    EXPECT_EQ(bringUp(), (PixelRect{120, 60, 200, 70}));
    EXPECT_TRUE(shown == plain);
    EXPECT_TRUE(shownNumbers == numbers(display));
}

TEST(RenderChanges, LeavesThePixelsOutsideItsRectangleAlone) {
    Display display;
    display.setGraphicsMode();
    std::vector<std::uint32_t> shown = rendered(display);
    std::vector<std::uint8_t> shownNumbers = numbers(display);
    display.fillBox(0, 0, 639, 349, 1);
    const PixelRect block = renderChanges(display, shown, shownNumbers, {10, 20, 29, 39});
    EXPECT_EQ(block, (PixelRect{10, 20, 29, 39}));
    EXPECT_EQ(shown[20 * frameWidth + 10], egaRgb(display.paletteEntry(1)));
    EXPECT_EQ(shown[20 * frameWidth + 30], 0u);
    EXPECT_EQ(shown[40 * frameWidth + 10], 0u);
    EXPECT_EQ(shownNumbers[20 * frameWidth + 29], 1);
    EXPECT_EQ(shownNumbers[20 * frameWidth + 30], 0);
}

}  // namespace
}  // namespace quendolin
