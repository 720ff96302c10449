// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's text read back for a screen reader: what was written, German
// letters included, and nothing for the pictures around it.
#include <gtest/gtest.h>

#include "device/display.h"
#include "host/screen/screen_text.h"

namespace quendolin {
namespace {

ChangedArea all() {
    ChangedArea area;
    area.add(wholeScreen);
    return area;
}

TEST(ScreenText, TheGraphicsModesWordsAreReadAndItsPicturesAreNot) {
    Display display;
    display.setGraphicsMode();
    display.setColor(14);
    display.locate(3, 5);
    display.printText("Es ist zw\x94lf Uhr. Gr\x81\xE1 Gott!", false);
    display.locate(20, 52);
    display.printText("\x1B\xD9 Enter = Antwort", false);
    display.fillBox(0, 0, 639, 13, 4);    // a bar over the first row
    display.drawLine(0, 150, 639, 150, 15);  // a line through row 11
    ScreenText text;
    EXPECT_TRUE(text.update(display, all()));
    EXPECT_EQ(text.row(2), "    Es ist zwölf Uhr. Grüß Gott!");
    // The Enter sign, a left arrow and a corner, reads as one sign.
    EXPECT_EQ(text.row(19), std::string(51, ' ') + "\u21b5 Enter = Antwort");
    EXPECT_EQ(text.row(0), "");
    EXPECT_EQ(text.row(10), "");
    EXPECT_FALSE(text.update(display, all()));

    // Only the cells within the changed area are read again.
    display.locate(3, 5);
    display.printText("Es ist eins", false);
    ChangedArea nothing;
    EXPECT_FALSE(text.update(display, nothing));
    ChangedArea word;
    word.add({4 * 8, 2 * 14, 15 * 8 - 1, 3 * 14 - 1});
    EXPECT_TRUE(text.update(display, word));
    EXPECT_EQ(text.row(2), "    Es ist einsf Uhr. Grüß Gott!");
}

TEST(ScreenText, TheTextModesCellsAreItsText) {
    Display display;
    display.setTextMode();
    display.setColor(15, 4);
    display.locate(2, 14);
    display.printText("Mesurio", false);
    display.locate(18, 3);
    display.printText("\x18   PgUp", false);
    ScreenText text;
    EXPECT_TRUE(text.update(display, ChangedArea{}));
    EXPECT_EQ(text.row(1), "             Mesurio");
    EXPECT_EQ(text.row(17), "  ↑   PgUp");
    display.setGraphicsMode();
    EXPECT_TRUE(text.update(display, ChangedArea{}));
    EXPECT_EQ(text.row(1), "");
}

}  // namespace
}  // namespace quendolin
