// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's fourteen help pages, opened with f1 over the clock screen.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "device/cp437.h"
#include "device/device.h"

namespace quendolin {

namespace {

constexpr int helpLineCount = 224;
constexpr int helpLinesPerPage = 16;
constexpr std::size_t helpLineWidth = 49;

// Sixteen lines a page; " " is a blank line, "" an empty one.
constexpr std::string_view helpLines[] = {
    // Page 1
    "Welcome to Tickolino, the cuckoo clock that",
    "teaches you to tell the time in German. Watch",
    "the clock, read the time in German words, move",
    "the hands with the keys and listen:",
    "the cuckoo calls the hours and the quarter hours.",
    " ",
    "The Cuckoo Clock",
    " ",
    "Cuckoo clocks are popular in Germany and all",
    "around the world. They are traditionally made",
    "in the Black Forest (Schwarzwald) in the south",
    "of Germany. A cuckoo clock is shaped like a",
    "small house and is run by weights and a",
    "pendulum. Every 15 minutes a little bird comes",
    "out of a door above the clock face and calls",
    "to announce the time.",
    // Page 2
    "The clocks are often elaborate, decorated with",
    "fine woodcarvings of leaves, birds and deer.",
    "Some even have little figures that come out",
    "and dance every hour to the music of a famous",
    "German tune.",
    " ",
    "The Title Page",
    " ",
    "The title page that you see after choosing",
    "this program is not just a picture: it is a",
    "fully working clock. Try out the keys listed",
    "on the left at once, or press f1 at any time",
    "to read these help pages again.",
    "Everything can be tapped or clicked, too.",
    "Any key marks a panel's next box, closes the",
    "card, or moves to the next word; Enter takes it.",
    // Page 3
    "The following keys run the clock:",
    " ",
    "f1 -  transfers to this help screen",
    "      (Hilfe = help)",
    "   ",
    "f2 -  quickly sets the clock to any time",
    " ",
    "f3 -  resets the clock back to the time",
    "      the computer currently has on its",
    "      internal clock. (Zurückstellen = reset)"_cp,
    " ",
    "f4 -  moves the hour hand ahead or back",
    "      one hour.  (Stunden = hours)",
    " ",
    "f5 -  moves the minute hand ahead or back",
    "      one minute.  (Minuten = minutes)",
    // Page 4
    "f6 -  moves the minute hand ahead or back",
    "      five minutes.",
    " ",
    "f7 -  says the time aloud (Vorlesen = read out)",
    "f8 -  to start the game 'Stell die Uhr!'",
    "      (Stell die Uhr! = set the clock)",
    " ",
    "f10 - to start the game 'Wie spät ist es?'"_cp,
    "      (Wie spät ist es? - What time is it?)"_cp,
    " ",
    "+/-  controls the direction the hands move.",
    "  +  makes the hands move clockwise.",
    "     (vorwärts = forward)"_cp,
    " ",
    "  -  makes the hands move counter-",
    "     clockwise. (rückwärts = backward)"_cp,
    // Page 5
    "The hands continue in one direction until the",
    "key for the opposite direction is pressed.",
    "Press {Enter} to cause the cuckoo to cuckoo.",
    "In 'Stell die Uhr!', {Enter} checks the time you",
    "set: the cuckoo calls if it is right; if not,",
    "the hands show the right time. In its panel f7",
    "picks Lesen (read) or Hören (hear) the time."_cp,
    "In 'Wie spät ist es?' every right German form"_cp,
    "counts, letter by letter; wrong ones beep. Type",
    "ä ö ü ß with Alt+A/O/U/S (or ss for ß). In both"_cp,
    "games an answer with no mistake is right; the",
    "card gives the share of right ones, 2 of 3: 67 %.",
    "Press {ESC} to end the program or to return to",
    "the title page.  (Aufhören = stop/end)"_cp,
    "To turn off the sound of the cuckoo,",
    "press the letter s.",
    // Page 6
    "When the program starts, the clock is set to",
    "the time of the computer's internal clock.",
    "To the right of the clock the time is written",
    "in German words, in two versions.",
    " ",
    "The upper version is the official one. It is",
    "used for schedules, radio and television and",
    "is based on a 24-hour clock.",
    " ",
    "The lower version is the everyday, colloquial",
    "way of telling the time, on a 12-hour clock.",
    "",
    "",
    "",
    "",
    "",
    // Page 7
    "To tell the time in German you should know the",
    "German numbers from 0 (null) to 59",
    "(neunundfünfzig) and the following words:"_cp,
    " ",
    "",
    "vor - before (to)",
    "nach - after (past)",
    "",
    "Viertel (quarter)",
    "halb    (half)",
    "Minuten (minutes)",
    "Uhr     (o'clock)",
    "",
    "",
    "",
    "",
    // Page 8
    "The official clock is based on 24 hours.",
    "It is always done the same way.",
    " ",
    "Es ist {Stunde} Uhr {Minute}.",
    " ",
    "",
    "Here are some sample times:",
    " ",
    "    4.10  - Es ist vier Uhr zehn.",
    "    23.57 - Es ist dreiundzwanzig Uhr",
    "            siebenundfünfzig."_cp,
    "    9.30  - Es ist neun Uhr dreißig."_cp,
    "    17.00 - Es ist siebzehn Uhr.",
    " ",
    "",
    "",
    // Page 9
    "The colloquial way of telling the time is a",
    "little more difficult, but it is easy once you",
    "see that it is simply the English way of",
    "telling the time, with German words. It is",
    "based on a 12-hour clock.",
    " ",
    "On the hour:   Es ist sieben Uhr.",
    "Quarter past:  Es ist Viertel nach vier.",
    "Quarter to:    Es ist Viertel vor zwei.",
    "Minutes past:  Es ist zehn Minuten nach eins.",
    "Minutes to:    Es ist einundzwanzig Minuten",
    "               vor elf.",
    " ",
    "BUT:  halb means halfway to the next hour.",
    "     Es ist halb drei (½ 3)  =  2:30."_cp,
    "     Es ist halb neun (½ 9)  =  8:30."_cp,
    // Page 10
    "",
    "The time of day is shown in the upper left",
    "corner of the screen. In German the day is",
    "divided as follows:",
    "",
    "Morgen          (morning)      6.00-8.59",
    "Vormittag       (late morning) 9.00-11.59",
    "Mittag          (noon)         12.00-12.59",
    "Nachmittag      (afternoon)    13.00-17.59",
    "Abend           (evening)      18.00-23.59",
    "Mitternacht     (midnight)     0.00 and 24.00",
    "Nacht           (night)        0.01-5.59",
    "",
    "The next pages show how Germans say the time",
    "in everyday speech, in the three forms that",
    "f9 chooses on the clock screen.",
    // Page 11
    "Everyday German: f9 = Sprechweise",
    " ",
    "       Alltag                Süd/Ost"_cp,
    " 9.00  neun Uhr.             neun Uhr.",
    " 9.05  fünf nach neun.       fünf nach neun."_cp,
    " 9.10  zehn nach neun.       zehn nach neun.",
    " 9.15  Viertel nach neun.    viertel zehn.",
    " 9.20  zwanzig nach neun.    zehn vor halb zehn.",
    " 9.25  fünf vor halb zehn.   fünf vor halb zehn."_cp,
    " 9.30  halb zehn.            halb zehn.",
    " 9.35  fünf nach halb zehn.  fünf nach halb zehn."_cp,
    " 9.40  zwanzig vor zehn.     zehn nach halb zehn.",
    " 9.45  Viertel vor zehn.     dreiviertel zehn.",
    " 9.50  zehn vor zehn.        zehn vor zehn.",
    " 9.55  fünf vor zehn.        fünf vor zehn."_cp,
    "Lehrbuch, the textbook's form: on the next page.",
    // Page 12
    "Lehrbuch, the textbook's way of page 9, counts",
    "minutes from the hour up to half past, then to",
    "the next hour: 9.25 is fünfundzwanzig Minuten"_cp,
    "nach neun. Alltag is heard all over Germany: it",
    "counts from halb near the half hour. Remember:",
    "halb zehn means half past nine, half way to ten.",
    " ",
    "Süd/Ost is heard in the east, the southwest and"_cp,
    "eastern Austria: viertel zehn is a quarter of the",
    "way to ten (9.15), dreiviertel zehn three",
    "quarters (9.45). In Bavaria most say Viertel nach",
    "neun.",
    "",
    "",
    "The next pages: the game Wann? and the time in",
    "use: um, gegen, kurz vor, von ... bis, durations.",
    // Page 13
    "w  -  starts the game 'Wann?' (= when?)",
    " ",
    "A sentence with a time in it is written (or,",
    "with Hören, said): set the hands to the time"_cp,
    "it means and press {Enter}. f7 says it again.",
    " ",
    "um acht Uhr    at 8 o'clock (exactly)",
    "um halb acht   at 7:30 (never: halb acht Uhr)",
    "gegen acht     about 8: 7:50 to 8:10 count",
    "kurz vor acht  just before 8: 7:50 to 7:59",
    "kurz nach acht just after 8: 8:01 to 8:10",
    "Punkt acht     at 8 o'clock sharp",
    "ab neun Uhr    from 9 o'clock on",
    "bis halb eins  until 12:30",
    "von neun bis halb elf   from 9 to 10:30",
    "zwischen acht und neun  between 8 and 9",
    // Page 14
    "Timetables and announcements use the 24-hour",
    "clock: um vierzehn Uhr zweiundfünfzig (14:52)."_cp,
    "The part of the day: um acht Uhr abends, morgens",
    "um sieben, heute Abend um acht.",
    " ",
    "How long?  eine Minute, zehn Minuten,",
    "eine Viertelstunde (15 min), eine halbe Stunde",
    "(30 min), eine Dreiviertelstunde (45 min), eine",
    "Stunde, anderthalb or eineinhalb Stunden (1½ h),"_cp,
    "zwei Stunden und zehn Minuten.",
    "in zwanzig Minuten - in twenty minutes' time",
    "vor einer Stunde - an hour ago (vor, in and mit",
    "take the dative: einer), mit zwanzig Minuten",
    "Verspätung - twenty minutes late."_cp,
    "END OF HELP SCREENS: press {ESC} to return.",
    "Please see the manual for additional help.",
};

constexpr bool helpLinesFit() {
    for (std::string_view line : helpLines) {
        if (line.size() > helpLineWidth) return false;
    }
    return true;
}
static_assert(std::size(helpLines) == helpLineCount, "fourteen pages of sixteen lines");
static_assert(helpLinesFit(), "a help line is wider than the help page");

constexpr int lastTopLine = helpLineCount - helpLinesPerPage + 1;  // 209
constexpr int pageCount = helpLineCount / helpLinesPerPage;

struct HelpView {
    int helpTop = 1;
    int helpPage = 1;
    std::array<std::string, helpLineCount> lines;
    // The time in the box of the page on the two forms, as it was written.
    int boxHour = 0;
    int boxMinute = 0;
};

// Each line is padded to the page width so it covers what stood there; an
// empty line stays one short.
std::string paddedLine(std::string_view line) {
    std::string text(line);
    const std::size_t width = line.empty() ? helpLineWidth - 1 : helpLineWidth;
    text.resize(width, ' ');
    return text;
}

void setHelpViewport(Display& display) { display.setViewport(10, 28, 590, 271, std::nullopt, std::nullopt, true); }
void setWholeScreenViewport(Display& display) {
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
}

constexpr int lastZoomStep = 291;
// Thirty steps over half a second, as the calendar's help dissolves its sheet.
constexpr double zoomStepSeconds = 0.5 / 30;

// A black rectangle with a red frame, `i` pixels either side of the clock's centre.
void drawZoomStep(Display& display, int i) {
    const int v = std::min(i, 135);
    display.fillBox(300 + i, 146 + v, 300 - i, 146 - v, 0);
    display.drawBox(300 + i, 146 + v, 300 - i, 146 - v, 4);
}

// Each step is shown; keys pressed meanwhile wait for the first page.
void drawZoom(Device& device) {
    for (int i = 1; i <= lastZoomStep; i += 10) {
        drawZoomStep(device.display, i);
        device.keyboard.pause(zoomStepSeconds);
    }
}

// The clock's sentences run on past the help box's right edge; what the box
// leaves of them beside it is blanked.
void blankPhrasesBesideBox(Display& display) { display.fillBox(300 + lastZoomStep + 1, 95, 639, 230, 0); }

// Each box of the footer is its key; the lines between the boxes reach nothing.
constexpr HitArea helpFooterAreas[] = {
    {32, 281, 189, 339, KeyPress::extended(scan::pageUp)},
    {191, 281, 379, 339, KeyPress::extended(scan::pageDown)},
    {381, 281, 569, 339, KeyPress::character(chars::escape)},
};

void drawFooter(Display& display) {
    display.fillBox(31, 280, 570, 340, 0);
    display.drawBox(31, 280, 570, 340, 4);
    display.drawLine(190, 280, 190, 340, 4);
    display.drawLine(380, 280, 380, 340, 4);
    display.setColor(15);
    display.writeAt(22, 8, "PgUp =");
    display.writeAt(23, 8, "Previous page");
    display.writeAt(22, 28, "PgDown =");
    display.writeAt(23, 28, "Next page");
    display.writeAt(22, 55, "{ESC} = Exit ");
}

// The present computer time in German words, whatever the clock shows.
void drawTimeBox(Device& device, ClockState& clock, HelpView& view) {
    Display& display = device.display;
    const std::string time = device.clock.timeOfDay();
    int hour = std::stoi(time.substr(0, 2));
    const int minute = std::stoi(time.substr(3, 2));
    display.setViewport(10, 28, 639, 271, std::nullopt, std::nullopt, true);
    display.fillBox(430, 45, 640, 235, 4);
    display.fillBox(425, 50, 635, 240, 0);
    display.drawBox(425, 50, 635, 240, 12);
    display.setColor(15);
    display.writeAt(6, 70, Display::formatNumber(hour) + "." + time.substr(3, 2) + "    ");
    view.boxHour = hour;
    view.boxMinute = minute;
    writeTimePhrases(device, clock, hour, minute);
    setHelpViewport(display);
}

void drawDayPartSample(Display& display) {
    display.setViewport(0, 0, 590, 271, std::nullopt, std::nullopt, true);
    display.fillBox(5, 0, 155, 35, 4);
    display.fillBox(0, 5, 150, 40, 0);
    display.drawBox(0, 5, 150, 40, 12);
    display.setColor(15);
    display.writeAt(2, 5, "Morgen");
    setHelpViewport(display);
}

// Pages 3-5 explain the keys, page 6 the two forms, page 10 the day parts.
bool isKeyPage(int top) { return top > 30 && top < 76; }
bool isTimeFormsPage(int top) { return top > 76 && top < 90; }
bool isDayPartPage(int top) { return top > 144 && top < 160; }

// Over two of the page's empty lines, from the page's own text column: from
// column 7 the longer line would run into the time box's frame.
void writeTimeFormRanges(Display& display, int column) {
    display.writeAt(16, column, "Official (24-hour):    0.00 - 23.59");
    display.writeAt(18, column, "Colloquial (12-hour):  midnight - noon - midnight");
}

void writeHelpLines(Display& display, const HelpView& view, int column) {
    display.setColor(15);
    for (int k = 0; k < helpLinesPerPage; ++k) {
        display.writeAt(4 + k, column, view.lines[static_cast<std::size_t>(view.helpTop - 1 + k)]);
    }
}

void showHelpPage(Device& device, ClockState& clock, HelpView& view) {
    Display& display = device.display;
    const int top = view.helpTop;
    display.clearScreen();  // only the viewport turns black
    display.setColor(15);
    display.writeAt(2, 5, "                          Help Screen");
    int column = 7;
    if (isKeyPage(top)) {
        column = 23;
        drawKeyLegend(device);
    }
    if (isTimeFormsPage(top)) {
        column = 4;
        drawTimeBox(device, clock, view);
    }
    writeHelpLines(display, view, column);
    if (isTimeFormsPage(top)) writeTimeFormRanges(display, column);
    if (isDayPartPage(top)) drawDayPartSample(display);
}

// The time box of page 6 and the sample of page 10 reach beyond the text
// area; before another page the clock, the zoom's last rectangle and the
// footer are put back as the help first drew them.
void redrawHelpFrame(Display& display, const ClockState& clock) {
    setWholeScreenViewport(display);
    display.copyPage(clock.sparePage, clock.activePage);
    drawZoomStep(display, lastZoomStep);
    blankPhrasesBesideBox(display);
    drawFooter(display);
    setHelpViewport(display);
}

void showPageNumber(Display& display, int page) {
    display.setColor(15);
    display.locate(2, 70);
    display.printNumber(page, NumberEnding::none);
    display.printText(" ", false);
}

}  // namespace

void showClockHelp(Device& device, ClockState& clock) {
    Display& display = device.display;
    HelpView view;
    clock.clockMode = ClockMode::help;
    for (std::size_t i = 0; i < std::size(helpLines); ++i) view.lines[i] = paddedLine(helpLines[i]);
    // The spare page keeps the clock while the help draws over the page in view.
    display.copyPage(clock.activePage, clock.sparePage);
    drawZoom(device);
    blankPhrasesBesideBox(display);
    drawFooter(display);
    setHelpViewport(display);
    showHelpPage(device, clock, view);
    device.screenShown(ScreenKind::clockHelp);
    device.keyboard.addHitAreas(helpFooterAreas);

    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::escape)) {
            setWholeScreenViewport(display);
            clock.clockMode = ClockMode::clockScreen;
            return;
        }
        if (key.isExtended(scan::pageUp)) {
            view.helpTop = std::max(view.helpTop - helpLinesPerPage, 1);
            view.helpPage = std::max(view.helpPage - 1, 1);
        } else if (key.isExtended(scan::pageDown)) {
            view.helpTop = std::min(view.helpTop + helpLinesPerPage, lastTopLine);
            view.helpPage = std::min(view.helpPage + 1, pageCount);
        } else if (key.isExtended(scan::f7) && isTimeFormsPage(view.helpTop)) {
            device.speaker.speak(spokenTimePhrases(clock, view.boxHour, view.boxMinute));
            continue;
        } else {
            continue;
        }
        redrawHelpFrame(display, clock);
        showPageNumber(display, view.helpPage);
        showHelpPage(device, clock, view);
    }
}

}  // namespace quendolin
