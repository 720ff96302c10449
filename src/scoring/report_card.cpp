// SPDX-License-Identifier: GPL-3.0-or-later
// The report card every game ends with: the result as a percentage, a German
// verdict, a little bird, and the English meanings on f1.
#include "scoring/report_card.h"

#include <array>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "scoring/progress_screen.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour dimColour = Colour::darkGrey;
constexpr int fewAnswersBelow = 10;

struct VerdictText {
    std::string_view german;
    std::string_view english;
};

// By grade 1-5; the sixth English line belongs to the line under the verdict.
constexpr std::array<VerdictText, 5> verdictTexts = {{
    {"Ausgezeichnet!", "Excellent!"},
    {"Sehr gut!", "Very good!"},
    {"Gut!", "Good!"},
    {"Das wird schon!", "You're getting there!"},
    {"Übung macht den Meister!"_cp, "Practice makes perfect!"},
}};
constexpr std::string_view tryAgainGerman = "Versuch's noch    einmal!";
constexpr std::string_view tryAgainEnglish = "Try again!";

// Fewer than ten answers bar the best verdict; the card says so left of
// the bird, in place of "Versuch's noch    einmal!": "Nur 6 Antworten:
// Spiel weiter!", broken after the colon.
std::string fewAnswersGerman(int answerTotal) {
    return answerTotal == 1 ? std::string("Nur 1 Antwort:") : "Nur " + std::to_string(answerTotal) + " Antworten:";
}
constexpr std::string_view playOnGerman = "Spiel weiter!";
std::string fewAnswersEnglish(int answerTotal) {
    return answerTotal == 1 ? std::string("Only 1 answer: play on!")
                            : "Only " + std::to_string(answerTotal) + " answers: play on!";
}
constexpr int lowestGrade = 5;

struct Segment {
    int x1, y1, x2, y2;
};

// The cuckoo standing on its perch: no wing bar, two legs.
constexpr int birdX = 140;
constexpr int birdY = 100;
constexpr std::array<Segment, 2> birdLegs = {{{300, 40, 295, 58}, {300, 40, 305, 58}}};
constexpr std::array<Segment, 3> birdBeak = {{{298, 40, 302, 40}, {298, 40, 300, 44}, {302, 40, 300, 44}}};

void drawSegments(Display& display, const auto& segments, int colour) {
    for (const Segment& s : segments) {
        display.drawLine(birdX + s.x1, birdY + s.y1, birdX + s.x2, birdY + s.y2, colour);
    }
}

void drawBird(Display& display) {
    drawSegments(display, birdLegs, 14);
    display.drawCircle(birdX + 300, birdY + 40, 10, 1);  // body
    display.floodFill(birdX + 300, birdY + 40, 1, 1);
    display.drawCircle(birdX + 300, birdY + 35, 7, 9);  // head
    display.floodFill(birdX + 300, birdY + 35, 9, 9);
    display.setPixel(birdX + 298, birdY + 37, 15);  // eyes
    display.setPixel(birdX + 302, birdY + 37, 15);
    drawSegments(display, birdBeak, 14);
    display.floodFill(birdX + 300, birdY + 42, 14, 14);
}

void printNumberAt(Display& display, int row, int column, std::string_view label, int value) {
    display.writeAt(row, column, label);
    display.printNumber(value, NumberEnding::none);
}

// Shadow, card, its dark face and the perch under the bird.
void drawCard(Display& display) {
    display.fillBox(110, 95, 559, 195, 8);
    display.fillBox(100, 100, 549, 200, 14);
    display.fillBox(110, 107, 539, 193, 0);
    display.fillBox(325, 158, 539, 193, 6);
    display.setColor(textColour);
}

void writeCounts(Display& display, int cardRight, int cardWrong) {
    printNumberAt(display, 9, 20, "Richtig: ", cardRight);
    printNumberAt(display, 11, 20, "Falsch:  ", cardWrong);
}

void writePercent(Display& display, int cardPercent) {
    printNumberAt(display, 13, 20, "Ergebnis: ", cardPercent);
    display.printText("%", false);
    display.writeAt(13, 44, " f1 = Hilfe ");
    display.writeAt(14, 20, "f9 = Fortschritt");
}

// f1 and f9 as their legends say, and a tap anywhere else closes the card.
void addCardHitAreas(Keyboard& keyboard) {
    addLegend(keyboard, 13, 44, " f1 = Hilfe ");
    addLegend(keyboard, 14, 20, "f9 = Fortschritt");
    keyboard.addHitArea({0, 0, 639, 349, KeyPress::character(chars::space)});
}

// Keys from the last question must not close the card; f1 shows the English
// meanings, f9 the progress screen, any other key closes it.
void waitForClosingKey(Device& device, Verdict verdict, ProgressOf progress) {
    device.keyboard.discardPendingKeys();
    for (KeyPress key = device.keyboard.nextKey(); key.isExtended(scan::f1) || key.isExtended(scan::f9); key = device.keyboard.nextKey()) {
        if (key.isExtended(scan::f1)) {
            showEnglishGrades(device, verdict);
        } else {
            showProgress(device, ScreenKind::reportCard, progress);
            addCardHitAreas(device.keyboard);
        }
        device.keyboard.discardPendingKeys();
    }
}

void writeVerdict(Display& display, Verdict verdict) {
    display.writeAt(9, 40, verdictTexts[static_cast<std::size_t>(verdict.grade - 1)].german);
    if (verdict.fewAnswers) {
        // Two columns ahead of the verdict, so that "Antworten:" ends before the bird.
        display.writeAt(10, 38, fewAnswersGerman(verdict.answerTotal));
        display.writeAt(11, 38, playOnGerman);
    } else if (verdict.grade == lowestGrade) {
        display.writeAt(10, 40, tryAgainGerman);
    }
}

}  // namespace

Verdict verdictFor(int cardPercent, int answerTotal) {
    const bool few = answerTotal < fewAnswersBelow;
    int grade = lowestGrade;
    if (cardPercent == 100 && !few) {
        grade = 1;
    } else if (cardPercent >= 90) {
        grade = 2;
    } else if (cardPercent >= 80) {
        grade = 3;
    } else if (cardPercent >= 70) {
        grade = 4;
    }
    return {grade, few, answerTotal};
}

int cardPercentFor(int cardRight, int cardWrong, int cardPercent) {
    return cardPercent != 0 ? cardPercent : answerSharePercent(cardRight, cardWrong);
}

void showEnglishGrades(Device& device, Verdict verdict) {
    Display& display = device.display;
    display.fillBox(325, 193, 539, 293, 6);
    display.fillBox(330, 188, 534, 288, 0);
    for (int m = 1; m <= lowestGrade; ++m) {
        display.setColor(m == verdict.grade ? textColour : dimColour);
        display.writeAt(14 + m, 43, verdictTexts[static_cast<std::size_t>(m - 1)].english);
    }
    display.setColor(verdict.fewAnswers || verdict.grade == lowestGrade ? textColour : dimColour);
    display.writeAt(15 + lowestGrade, 43,
            verdict.fewAnswers ? fewAnswersEnglish(verdict.answerTotal) : std::string(tryAgainEnglish));
    display.setColor(textColour);
}

void showReportCard(Device& device, CardPages pages, int cardRight, int cardWrong, int& cardPercent,
                    ProgressOf progress) {
    Display& display = device.display;
    display.copyPage(pages.activePage, pages.sparePage);
    if (cardRight == 0 && cardWrong == 0 && cardPercent == 0) return;
    const int answerTotal = cardRight + cardWrong;
    drawCard(display);
    // Counts are shown, and graded, only when no percentage was handed over.
    if (cardPercent == 0) {
        writeCounts(display, cardRight, cardWrong);
        cardPercent = cardPercentFor(cardRight, cardWrong, 0);
    }
    writePercent(display, cardPercent);
    const Verdict verdict = verdictFor(cardPercent, answerTotal);
    writeVerdict(display, verdict);
    drawBird(display);  // over the texts where they meet
    device.screenShown(ScreenKind::reportCard);
    addCardHitAreas(device.keyboard);
    waitForClosingKey(device, verdict, progress);
}

}  // namespace quendolin
