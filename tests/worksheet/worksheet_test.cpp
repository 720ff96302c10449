// SPDX-License-Identifier: GPL-3.0-or-later
// quendolin --worksheet: the real program writes the PDF; poppler's tools
// read it back as text and as pixels.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "calendar/month_sheet.h"
#include "device/cp437.h"
#include "device/random.h"
#include "games/games.h"
#include "support/headless_run.h"
#include "support/time_forms.h"
#include "worksheet/worksheet_pdf.h"

namespace quendolin::testing {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The program's error line (stderr alone) and its exit status.
CommandRun runWorksheet(const std::string& arguments) {
    return runCommand(quoted(QUENDOLIN_BINARY) + " " + arguments + " 2>&1 >/dev/null");
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool havePoppler() { return runCommand("command -v pdftotext && command -v pdftoppm && command -v pdfinfo").exitStatus == 0; }

std::string pageText(const fs::path& pdf, int first, int last) {
    return runCommand("pdftotext -enc UTF-8 -f " + std::to_string(first) + " -l " + std::to_string(last) + " " +
                    quoted(pdf.string()) + " -")
        .output;
}

int pagesOf(const fs::path& pdf) {
    const std::string info = runCommand("pdfinfo " + quoted(pdf.string())).output;
    std::smatch match;
    if (!std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)"))) return -1;
    return std::stoi(match[1]);
}

// Every sentence at the end of a line (after the entry's number and digits), in this order.
void expectLinesInOrder(const std::string& text, const std::vector<std::string>& sentences) {
    std::size_t from = 0;
    for (const std::string& sentence : sentences) {
        std::size_t at = text.find(sentence + "\n", from);
        while (at != std::string::npos && at > 0 && text[at - 1] != '\n' && text[at - 1] != ' ') {
            at = text.find(sentence + "\n", at + 1);
        }
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << sentence << "\nin:\n" << text;
        from = at + sentence.size() + 1;
    }
}

// A set made in this process, as the command makes it.
WorksheetSet setOf(const std::string& kind, int level = 4, ClockType clockType = ClockType::twentyFourHour,
                   int count = 12, std::uint32_t seed = 2024, std::optional<int> classSize = std::nullopt,
                   Paper paper = Paper::a4) {
    const std::vector<std::string> arguments = {"--worksheet", kind, "--out", "x.pdf"};
    auto parsed = parseWorksheetArguments(arguments);
    WorksheetRequest request = std::get<WorksheetRequest>(parsed);
    request.level = level;
    request.clockType = clockType;
    request.count = count;
    request.classSize = classSize;
    request.paper = paper;
    return makeWorksheets(request, seed);
}

const ClockTime& timeOf(const Exercise& exercise) { return std::get<ClockTime>(exercise.task); }

// A sheet's worked example and its exercises, as they were drawn.
std::vector<Exercise> allExercises(const Worksheet& sheet) {
    std::vector<Exercise> all;
    if (sheet.example) all.push_back(*sheet.example);
    all.insert(all.end(), sheet.exercises.begin(), sheet.exercises.end());
    return all;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The key's lines of a sheet's clock exercises: both sentences, or one where they are the same.
std::vector<std::string> sentenceLines(const Worksheet& sheet) {
    std::vector<std::string> lines;
    for (const Exercise& exercise : sheet.exercises) {
        const TimeSentences& sentences = timeOf(exercise).sentences;
        lines.push_back(cp437ToUtf8(sentences.official));
        if (sentences.colloquial != sentences.official) lines.push_back(cp437ToUtf8(sentences.colloquial));
    }
    return lines;
}

struct PlacedWord {
    double x;
    double y;
    std::string text;
};

std::vector<PlacedWord> wordsOnPage(const fs::path& pdf, int page) {
    const std::string boxes = runCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                         " " + quoted(pdf.string()) + " -")
                                  .output;
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)<)re");
    std::vector<PlacedWord> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    }
    return words;
}

class Worksheets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!havePoppler()) {
            GTEST_FAIL() << "poppler-utils (pdftotext, pdftoppm, pdfinfo) is missing: tools/setup.sh installs it";
        }
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("quendolin-worksheet-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(folder);
        }
    }
    // Writes a sheet and expects it written.
    fs::path make(const std::string& name, const std::string& arguments) {
        const fs::path pdf = folder / name;
        const CommandRun run = runWorksheet("--out " + quoted(pdf.string()) + " " + arguments);
        EXPECT_EQ(run.exitStatus, 0) << arguments << ": " << run.output;
        return pdf;
    }
    // Writes a set made in this process.
    fs::path write(const std::string& name, const WorksheetSet& set) {
        const fs::path pdf = folder / name;
        std::ofstream(pdf, std::ios::binary) << worksheetPdf(set);
        return pdf;
    }
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

constexpr std::uint32_t seed = 2024;

// Pages, pupils' first: a sheet of 12 read-clock faces takes three pupil pages at four a page.
TEST_F(Worksheets, AnswerKeysHoldTheSentencesOfTheSheetsTimesAndDates) {
    for (const std::string kind : {"read-clock", "draw-hands", "write-time", "mixed"}) {
        SCOPED_TRACE(kind);
        const WorksheetSet set = setOf(kind);
        const fs::path pdf = make(kind + ".pdf", "--worksheet " + kind + " --seed " + std::to_string(seed));
        EXPECT_EQ(fileBytes(pdf), fileBytes(write("same.pdf", set))) << "the command makes the set made here";
        const int pages = pagesOf(pdf);
        expectLinesInOrder(pageText(pdf, pages, pages), sentenceLines(set.sheets[0]));
        const std::string exercises = pageText(pdf, 1, pages - 1);
        for (const Exercise& exercise : set.sheets[0].exercises) {
            const ClockTime& time = timeOf(exercise);
            const std::string digits = twoDigits(time.hourOfDay()) + ":" + twoDigits(time.minute);
            const bool givesDigits = exercise.kind == ExerciseKind::timeToWords;
            const bool givesSentence = exercise.kind == ExerciseKind::drawHands ||
                                       (exercise.kind == ExerciseKind::wordsToTime && !time.givesColloquial);
            if (givesDigits) {
                EXPECT_NE(exercises.find(digits), std::string::npos) << digits;
            }
            if (givesSentence) {
                EXPECT_NE(exercises.find(cp437ToUtf8(time.sentences.official)), std::string::npos) << time.sentences.official;
            }
        }
        // Faces to read give nothing away but the worked example's sentences.
        if (kind == "read-clock") {
            ASSERT_TRUE(set.sheets[0].example.has_value());
            const TimeSentences& worked = timeOf(*set.sheets[0].example).sentences;
            EXPECT_EQ(occurrences(exercises, "Es ist"), worked.official == worked.colloquial ? 1 : 2) << exercises;
        }
    }
    const WorksheetSet dates = setOf("dates", 4, ClockType::twentyFourHour, 20);
    const fs::path pdf = write("dates.pdf", dates);
    const int pages = pagesOf(pdf);
    const std::string key = pageText(pdf, pages, pages);
    const std::string exercises = pageText(pdf, 1, pages - 1);
    // The sheet gives the weekday in English and the date in digits; the key has it in German.
    const std::vector<std::pair<std::string, std::string>> weekdays = {
        {"Monday", "Montag"}, {"Tuesday", "Dienstag"}, {"Wednesday", "Mittwoch"}, {"Thursday", "Donnerstag"},
        {"Friday", "Freitag"}, {"Saturday", "Samstag"}, {"Sunday", "Sonntag"}};
    std::size_t from = 0;
    for (const Exercise& exercise : dates.sheets[0].exercises) {
        const DateTask& date = std::get<DateTask>(exercise.task);
        const std::string sentence = cp437ToUtf8(date.sentence);
        const std::size_t at = key.find(sentence, from);
        ASSERT_NE(at, std::string::npos) << sentence << "\nin:\n" << key;
        from = at + sentence.size();
        const std::string digits = date.date.substr(3, 2) + "." + date.date.substr(0, 2) + "." + date.date.substr(6);
        const auto weekday = std::find_if(weekdays.begin(), weekdays.end(), [&](const auto& names) {
            return sentence.starts_with(names.second + ",");
        });
        ASSERT_NE(weekday, weekdays.end()) << sentence;
        EXPECT_NE(exercises.find(weekday->first + ", " + digits), std::string::npos) << sentence << "\nin:\n" << exercises;
    }
    EXPECT_EQ(occurrences(exercises, ", der "), 1) << "the worked example's sentence alone:\n" << exercises;
}

// Every clock sheet says the everyday sentence in the Sprechweise asked for,
// in its key and where it gives the sentences; the official one and the
// times stay as they were.
TEST_F(Worksheets, EveryClockSheetWritesTheChosenForm) {
    for (const auto& [form, sprechweise] : {std::pair{"lehrbuch", Sprechweise::lehrbuch},
                                            {"alltag", Sprechweise::alltag},
                                            {"sued-ost", Sprechweise::suedOst}}) {
        for (const std::string kind : {"read-clock", "draw-hands", "write-time", "mixed"}) {
            SCOPED_TRACE(std::string(form) + " " + kind);
            const fs::path pdf = make(kind + form + ".pdf", "--worksheet " + kind + " --level 5 --seed " +
                                                                std::to_string(seed) + " --form " + form);
            const WorksheetSet lehrbuch = setOf(kind, 5);
            std::vector<std::string> lines;
            for (const Exercise& exercise : lehrbuch.sheets[0].exercises) {
                const ClockTime& time = timeOf(exercise);
                const std::string official = cp437ToUtf8(time.sentences.official);
                const std::string colloquial = "Es ist " + referenceColloquial(sprechweise, time.askedHour, time.minute) + ".";
                lines.push_back(official);
                if (colloquial != official) lines.push_back(colloquial);
            }
            const int pages = pagesOf(pdf);
            expectLinesInOrder(pageText(pdf, pages, pages), lines);
            // The sheet names its Sprechweise under its title, the textbook's too.
            const std::string name = sprechweise == Sprechweise::alltag    ? "Alltag"
                                     : sprechweise == Sprechweise::suedOst ? "S\xC3\xBC" "d/Ost"
                                                                           : "Lehrbuch";
            EXPECT_NE(pageText(pdf, 1, 1).find(" \xC2\xB7 " + name), std::string::npos) << pageText(pdf, 1, 1);
        }
    }
}

TEST_F(Worksheets, TitlesAndSentencesAreInAnEmbeddedOutlineFontWithGermanLetters) {
    const fs::path pdf = make("sheet.pdf", "--worksheet read-clock --level 5 --seed 7");
    const std::string fonts = runCommand("pdffonts " + quoted(pdf.string())).output;
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded:\n" << fonts;
    const std::string text = pageText(pdf, 1, pagesOf(pdf));
    for (const std::string word : {"Wie sp\xC3\xA4t ist es?", "L\xC3\xB6sungen", "Stufe 5: Jede Minute"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    const fs::path dates = write("dates.pdf", setOf("dates", 4, ClockType::twentyFourHour, 48, 7));
    const std::string key = pageText(dates, pagesOf(dates), pagesOf(dates));
    EXPECT_NE(key.find("M\xC3\xA4rz"), std::string::npos) << "48 dates without a March? " << key;
    // The ordinal as a noun is capitalised; with the month in words the day has no leading zero.
    EXPECT_NE(pageText(dates, 1, 1).find("Der Wievielte ist heute?"), std::string::npos);
    EXPECT_NE(key.find(", der 5. "), std::string::npos) << "48 dates without a 5th? " << key;
    EXPECT_EQ(key.find(", der 0"), std::string::npos) << key;
}

// The level line under the title in the words of the games' panel.
TEST_F(Worksheets, TheLevelLineSpeaksThePanelsGerman) {
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"--level 0 --clock 24", "Stufe 0: Jede Stunde zur selben Minute (every hour at the same minute) \xC2\xB7 "
                                 "24-Stunden-Uhr (24-hour clock) \xC2\xB7 Lehrbuch"},
        {"--level 1 --clock 12", "Stufe 1: Volle Stunden (whole hours) \xC2\xB7 12-Stunden-Uhr (12-hour clock) \xC2\xB7 Lehrbuch"},
        {"--level 2", "Stufe 2: Halbe Stunden (half hours) \xC2\xB7 24-Stunden-Uhr"},
        {"--level 3 --form alltag", "Stufe 3: Viertelstunden (quarter hours) \xC2\xB7 24-Stunden-Uhr (24-hour clock) \xC2\xB7 Alltag"},
        {"--level 4", "Stufe 4: Alle 5 Minuten (every five minutes)"},
        {"--level 5 --clock 12", "Stufe 5: Jede Minute (every minute) \xC2\xB7 12-Stunden-Uhr"},
    };
    for (const auto& [options, line] : lines) {
        const fs::path pdf = make("level.pdf", "--worksheet draw-hands --count 1 --seed 1 " + options);
        EXPECT_NE(pageText(pdf, 1, 1).find(line), std::string::npos) << options << ":\n" << pageText(pdf, 1, 1);
    }
}

// On the 12-hour clock both sentences are the 12-hour clock's, on the
// 24-hour one the official sentence counts the hours of the whole day.
TEST(WorksheetSentences, EachClockSaysItsOwnSentences) {
    struct Case {
        ClockType clockType;
        int askedHour;
        int minute;
        std::string official;
        std::string colloquial;
        std::string dayPart;
    };
    const std::vector<Case> cases = {
        {ClockType::twelveHour, 21, 50, "Es ist neun Uhr f\xC3\xBCnfzig.", "Es ist zehn Minuten vor zehn.", "Abend"},
        {ClockType::twelveHour, 14, 35, "Es ist zwei Uhr f\xC3\xBCnfunddrei\xC3\x9Fig.",
         "Es ist f\xC3\xBCnfundzwanzig Minuten vor drei.", "Nachmittag"},
        {ClockType::twelveHour, 24, 0, "Es ist zw\xC3\xB6lf Uhr.", "Es ist zw\xC3\xB6lf Uhr.", "Mitternacht"},
        {ClockType::twelveHour, 12, 0, "Es ist zw\xC3\xB6lf Uhr.", "Es ist zw\xC3\xB6lf Uhr.", "Mittag"},
        {ClockType::twelveHour, 9, 15, "Es ist neun Uhr f\xC3\xBCnfzehn.", "Es ist Viertel nach neun.", "Vormittag"},
        {ClockType::twentyFourHour, 21, 50, "Es ist einundzwanzig Uhr f\xC3\xBCnfzig.", "Es ist zehn Minuten vor zehn.", "Abend"},
        {ClockType::twentyFourHour, 0, 0, "Es ist null Uhr.", "Es ist zw\xC3\xB6lf Uhr.", "Mitternacht"},
    };
    for (const Case& c : cases) {
        const ClockTime time = clockTimeOf(c.clockType, c.askedHour, c.minute);
        EXPECT_EQ(cp437ToUtf8(time.sentences.official), c.official) << c.askedHour << ":" << c.minute;
        EXPECT_EQ(cp437ToUtf8(time.sentences.colloquial), c.colloquial) << c.askedHour << ":" << c.minute;
        EXPECT_EQ(time.dayPart, c.dayPart) << c.askedHour << ":" << c.minute;
        EXPECT_EQ(time.hour, c.clockType == ClockType::twelveHour && c.askedHour > 12 ? c.askedHour - 12 : c.askedHour);
    }
}

bool namesADayPart(const std::string& text) {
    return std::regex_search(text, std::regex("Mitternacht|Nacht|Morgen|Vormittag|Mittag|Nachmittag|Abend"));
}

// A 12-hour sheet asks and answers on the 12-hour clock: its digits 1-12,
// its sentences the 12-hour clock's, no time of day, which none of its
// answers hangs on. The 24-hour sheet's faces and everyday sentences give it.
TEST_F(Worksheets, TwelveHourSheetsAskAndAnswerOnTheTwelveHourClock) {
    const WorksheetSet set = setOf("mixed", 5, ClockType::twelveHour, 24, 11);
    // Option values in capitals are the same values.
    const fs::path pdf = make("twelve.pdf", "--worksheet Mixed --level 5 --clock 12 --count 24 --seed 11 --paper A4 --form LEHRBUCH");
    EXPECT_EQ(fileBytes(pdf), fileBytes(write("same.pdf", set)));
    const int pages = pagesOf(pdf);
    const int pupilPages = exerciseLayout(set).back().page + 1;
    const std::string key = pageText(pdf, pupilPages + 1, pages);
    std::vector<std::string> lines;
    int afternoon = 0;
    for (const Exercise& exercise : set.sheets[0].exercises) {
        const ClockTime& time = timeOf(exercise);
        const int hour = time.askedHour > 12 ? time.askedHour - 12 : time.askedHour;
        afternoon += time.askedHour > 12 ? 1 : 0;
        const std::string official = "Es ist " + referenceOfficial(hour, time.minute) + ".";
        const std::string colloquial = "Es ist " + referenceColloquial(Sprechweise::lehrbuch, hour, time.minute) + ".";
        lines.push_back(official);
        if (colloquial != official) lines.push_back(colloquial);
        const std::string digits = std::to_string(hour) + ":" + twoDigits(time.minute);
        EXPECT_TRUE(std::regex_search(key, std::regex("(^|\\s)" + digits + "\\s+" + official)))
            << digits << " " << official << " in\n" << key;
    }
    ASSERT_GT(afternoon, 0) << "24 times without one after noon";
    expectLinesInOrder(key, lines);
    const std::string exercises = pageText(pdf, 1, pupilPages);
    EXPECT_FALSE(namesADayPart(exercises)) << exercises;

    const fs::path daySheet = make("day.pdf", "--worksheet mixed --level 5 --clock 24 --count 24 --seed 11");
    const std::string dayExercises = pageText(daySheet, 1, pupilPages);
    EXPECT_TRUE(std::regex_search(dayExercises, std::regex(R"(\((Mitternacht|Nacht|Morgen|Vormittag|Mittag|Nachmittag|Abend)\))")))
        << "an everyday sentence of the 24-hour clock with its time of day:\n" << dayExercises;
    // Noon and 1-11 in the morning say the same both ways: one line each.
    const WorksheetSet morning = setOf("read-clock", 1, ClockType::twentyFourHour, 24, 11);
    const fs::path morningPdf = write("morning.pdf", morning);
    const std::string morningKey = pageText(morningPdf, pagesOf(morningPdf), pagesOf(morningPdf));
    for (const std::string entry : {"09:00   Es ist neun Uhr.\n", "12:00   Es ist zw\xC3\xB6lf Uhr.\n"}) {
        const std::size_t at = morningKey.find(entry.substr(8));
        ASSERT_NE(at, std::string::npos) << entry << morningKey;
        EXPECT_FALSE(morningKey.substr(at + entry.size() - 8).starts_with(entry.substr(8))) << entry << " twice:\n" << morningKey;
    }
    EXPECT_TRUE(namesADayPart(pageText(morningPdf, 1, 1))) << "the 24-hour faces give their time of day";
}

// Direction of a hand on paper (y down) for an angle clockwise from twelve.
struct Vector {
    double x;
    double y;
};
Vector clockwiseFromTwelve(double degrees) {
    const double radians = degrees * M_PI / 180.0;
    return {std::sin(radians), -std::cos(radians)};
}

constexpr double dpi = 100.0;

bool darkNear(const Shot& page, const FacePlace& face, Vector direction, double radiusInPixelsOfTheDial) {
    const double x = (face.centreX + direction.x * radiusInPixelsOfTheDial * face.scale) * dpi / 72.0;
    const double y = (face.centreY + direction.y * radiusInPixelsOfTheDial * face.scale) * dpi / 72.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if ((page.at(px, py) & 0xFF) < 128) return true;
        }
    }
    return false;
}

double degreesApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

Shot renderPage(const fs::path& pdf, int page, double resolution = dpi) {
    const fs::path stem = pdf.parent_path() / "page";
    runCommand("pdftoppm -png -r " + std::to_string(static_cast<int>(resolution)) + " -singlefile -f " +
               std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf.string()) + " " +
               quoted(stem.string()));
    return loadShot(stem.string() + ".png");
}

// A face read back as a pupil reads it, from a page rendered at `resolution`:
// the minute where a hand crosses the ring between the hour hand's tip and
// the numerals, the hour where a hand as thick as the hour hand points near
// it, for that minute. Returns the 12-hour dial's hour (0-11) and the minute.
std::pair<int, int> readFace(const Shot& page, const FacePlace& face, double resolution) {
    const auto inkAt = [&](double xPoints, double yPoints) {
        const int x = static_cast<int>(std::lround(xPoints * resolution / 72.0));
        const int y = static_cast<int>(std::lround(yPoints * resolution / 72.0));
        return (page.at(x, y) & 0xFF) < 128;
    };
    const auto along = [&](double degrees, double radius, double across) {
        const Vector d = clockwiseFromTwelve(degrees);
        return inkAt(face.centreX + (d.x * radius * face.scale) - d.y * across,
                     face.centreY + (d.y * radius * face.scale) + d.x * across);
    };
    int minute = 0;
    int bestMinute = -1;
    for (int m = 0; m < 60; ++m) {
        int ink = 0;
        for (double r = 56; r <= 66; r += 2) ink += along(m * 6.0, r, 0) ? 1 : 0;
        if (ink > bestMinute) bestMinute = ink, minute = m;
    }
    // The hour hand is about twice as thick as the minute hand: ink a third of
    // its width either side of its middle.
    const double across = 5.0 * face.scale / 3.0;
    int hour = 0;
    int bestHour = -1;
    for (int h = 0; h < 12; ++h) {
        int ink = 0;
        for (double r = 24; r <= 46; r += 2) {
            const double degrees = h * 30.0 + minute * 0.5;
            ink += along(degrees, r, across) && along(degrees, r, -across) ? 1 : 0;
        }
        if (ink > bestHour) bestHour = ink, hour = h;
    }
    return {hour, minute};
}

// The text in a box of a page, in points from its top left.
std::string textIn(const fs::path& pdf, int page, double x, double y, double width, double height) {
    const auto whole = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return runCommand("pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -x " +
                      whole(x) + " -y " + whole(y) + " -W " + whole(width) + " -H " + whole(height) + " " +
                      quoted(pdf.string()) + " -")
        .output;
}

// A key entry's letters: "3." and then what follows it, up to its time.
std::map<int, std::string> keyLetters(const std::string& key, const std::regex& entry) {
    std::map<int, std::string> letters;
    for (auto it = std::sregex_iterator(key.begin(), key.end(), entry); it != std::sregex_iterator(); ++it) {
        letters[std::stoi((*it)[1])] = (*it)[2];
    }
    return letters;
}

// The keys of the faces to join and of the sentences to tick, rebuilt from
// what the pupil sees: each face read by its hands, its digits found among
// the group's, its everyday sentence, said as a reference says it, among the
// group's or the three beside it.
TEST_F(Worksheets, TheKeysOfFacesToJoinAndSentencesToTickFollowFromThePrompts) {
    constexpr double resolution = 300;
    for (const auto& [kind, clock, level] : {std::tuple{"match", 24, 4}, {"match", 12, 5}, {"choose", 24, 5}, {"choose", 12, 2}}) {
        const std::string options = std::string("--worksheet ") + kind + " --clock " + std::to_string(clock) + " --level " +
                                    std::to_string(level) + " --count 12 --seed 31";
        SCOPED_TRACE(options);
        const WorksheetSet set = setOf(kind, level, clock == 12 ? ClockType::twelveHour : ClockType::twentyFourHour, 12, 31);
        const fs::path pdf = make("sheet.pdf", options);
        ASSERT_EQ(fileBytes(pdf), fileBytes(write("same.pdf", set)));
        const std::vector<PlacedExercise> layout = exerciseLayout(set);
        const int pupilPages = layout.back().page + 1;
        const std::string key = pageText(pdf, pupilPages + 1, pagesOf(pdf));
        const bool match = std::string(kind) == "match";
        const std::map<int, std::string> answers =
            keyLetters(key, match ? std::regex(R"((\d+)\.\s+([A-D] [a-d]) )") : std::regex(R"((\d+)\.\s+([abc])\) )"));
        EXPECT_EQ(answers.size(), 11U) << key;
        std::map<int, Shot> pages;
        for (const PlacedExercise& placed : layout) {
            if (placed.example) continue;
            if (!pages.contains(placed.page)) pages[placed.page] = renderPage(pdf, placed.page + 1, resolution);
            const auto [hour, minute] = readFace(pages[placed.page], *placed.face, resolution);
            const std::string sentence = referenceColloquial(Sprechweise::lehrbuch, hour, minute);
            const int number = static_cast<int>(placed.exercise) + 1;
            SCOPED_TRACE("exercise " + std::to_string(number) + ", read as " + std::to_string(hour) + ":" + twoDigits(minute));
            std::string expected;
            if (match) {
                // The group's rows, from its first row's top to its last row's bottom.
                const std::size_t first = placed.exercise - placed.exercise % matchGroupSize;
                double top = 1e9;
                double bottom = 0;
                for (const PlacedExercise& other : layout) {
                    if (other.example || other.exercise / matchGroupSize != first / matchGroupSize) continue;
                    top = std::min(top, other.y);
                    bottom = std::max(bottom, other.y + other.height);
                }
                const std::string group = textIn(pdf, placed.page + 1, placed.x, top, placed.width, bottom - top);
                std::string digitsLetters;
                const std::regex digits(R"(([A-D])\s+(\d\d?):(\d\d))");
                for (auto it = std::sregex_iterator(group.begin(), group.end(), digits); it != std::sregex_iterator(); ++it) {
                    if (std::stoi((*it)[2]) % 12 == hour && std::stoi((*it)[3]) == minute) digitsLetters += (*it)[1];
                }
                ASSERT_EQ(digitsLetters.size(), 1U) << "one time in digits for the face in\n" << group;
                std::smatch said;
                ASSERT_TRUE(std::regex_search(group, said, std::regex("(^|\n)([a-d])\\s+" + sentence + "\n")))
                    << sentence << " in\n" << group;
                expected = digitsLetters + " " + std::string(said[2]);
            } else {
                const std::string beside = textIn(pdf, placed.page + 1, placed.x, placed.y, placed.width, placed.height);
                std::smatch said;
                ASSERT_TRUE(std::regex_search(beside, said, std::regex("([abc])\\)\\s+Es ist " + sentence + "\\.")))
                    << sentence << " in\n" << beside;
                expected = said[1];
                EXPECT_EQ(occurrences(beside, ") Es ist "), 3) << beside;
            }
            EXPECT_EQ(answers.count(number) ? answers.at(number) : "none", expected);
        }
    }
}

// The hour-hand faces and the seven-segment displays read back where their
// hands and segments stand, against the times of the key.
TEST_F(Worksheets, HourHandFacesAndDigitalDisplaysReadBackAsTheKeySays) {
    constexpr double resolution = 300;
    // Lit segments, top, top right, bottom right, bottom, bottom left, top left, middle, of 0-9.
    const std::map<std::string, char> digitOfSegments = {
        {"1111110", '0'}, {"0110000", '1'}, {"1101101", '2'}, {"1111001", '3'}, {"0110011", '4'},
        {"1011011", '5'}, {"1011111", '6'}, {"1110000", '7'}, {"1111111", '8'}, {"1111011", '9'}, {"0000000", ' '}};
    for (const auto& [face, clock] : {std::pair{"hour-hand", 24}, {"digital", 24}, {"digital", 12}}) {
        const std::string options = std::string("--worksheet read-clock --face ") + face + " --clock " +
                                    std::to_string(clock) + " --count 8 --seed 77";
        SCOPED_TRACE(options);
        WorksheetRequest request = std::get<WorksheetRequest>(parseWorksheetArguments(std::vector<std::string>{
            "--worksheet", "read-clock", "--face", face, "--clock", std::to_string(clock), "--out", "x.pdf"}));
        request.count = 8;
        const WorksheetSet set = makeWorksheets(request, 77);
        const fs::path pdf = make("faces.pdf", options);
        ASSERT_EQ(fileBytes(pdf), fileBytes(write("same.pdf", set)));
        const std::vector<PlacedExercise> layout = exerciseLayout(set);
        const std::string key = pageText(pdf, layout.back().page + 2, pagesOf(pdf));
        std::map<int, std::string> keyDigits;
        const std::regex entry(R"((\d+)\.\s+(\d?\d:\d\d)\s)");
        for (auto it = std::sregex_iterator(key.begin(), key.end(), entry); it != std::sregex_iterator(); ++it) {
            keyDigits[std::stoi((*it)[1])] = (*it)[2];
        }
        ASSERT_EQ(keyDigits.size(), 7U) << key;
        std::map<int, Shot> pages;
        for (const PlacedExercise& placed : layout) {
            if (placed.example) continue;
            if (!pages.contains(placed.page)) pages[placed.page] = renderPage(pdf, placed.page + 1, resolution);
            const Shot& page = pages[placed.page];
            const FacePlace& place = *placed.face;
            const auto inkAt = [&](double x, double y) {
                return (page.at(static_cast<int>(std::lround(x * resolution / 72)), static_cast<int>(std::lround(y * resolution / 72))) &
                        0xFF) < 128;
            };
            const int number = static_cast<int>(placed.exercise) + 1;
            std::string read;
            if (std::string(face) == "digital") {
                for (const DigitSegments& digit : digitalSegmentMiddles(place)) {
                    std::string lit;
                    for (const SegmentPoint& middle : digit) lit += inkAt(middle.x, middle.y) ? '1' : '0';
                    ASSERT_TRUE(digitOfSegments.contains(lit)) << "segments " << lit << " of exercise " << number;
                    read += digitOfSegments.at(lit);
                }
                read = read.substr(0, 2) + ":" + read.substr(2);
                if (read.starts_with(' ')) read.erase(0, 1);
            } else {
                // No minute hand: nothing where it would cross the ring inside the numerals.
                for (int m = 0; m < 60; ++m) {
                    const Vector d = clockwiseFromTwelve(m * 6.0);
                    EXPECT_FALSE(inkAt(place.centreX + d.x * 62 * place.scale, place.centreY + d.y * 62 * place.scale))
                        << "a minute hand at " << m << " on exercise " << number;
                }
                // The hour hand on a whole or a half hour, read on the 12-hour dial.
                int best = -1;
                int halfHours = 0;
                for (int h = 0; h < 24; ++h) {
                    int ink = 0;
                    const Vector d = clockwiseFromTwelve(h * 15.0);
                    for (double r = 24; r <= 48; r += 3) {
                        ink += inkAt(place.centreX + d.x * r * place.scale, place.centreY + d.y * r * place.scale) ? 1 : 0;
                    }
                    if (ink > best) best = ink, halfHours = h;
                }
                const std::string& digits = keyDigits[number];
                const int hour = std::stoi(digits.substr(0, digits.find(':')));
                const int minute = std::stoi(digits.substr(digits.find(':') + 1));
                EXPECT_TRUE(minute == 0 || minute == 30) << digits;
                read = digits;
                EXPECT_EQ(halfHours, (hour % 12) * 2 + minute / 30) << "exercise " << number << ", key " << digits;
            }
            EXPECT_EQ(read, keyDigits[number]) << "exercise " << number;
        }
    }
}

// The minute hand turns 6 degrees a minute and reaches into the minute marks
// (90 to 100 pixels out on the screen's dial); the hour hand 30 degrees an
// hour and half a degree every minute, and it ends well inside the numerals.
TEST_F(Worksheets, FacesShowTheHandsWhereTheyReadOnPaper) {
    // The worked example's face first, then three to read.
    WorksheetSet set = setOf("read-clock", 5, ClockType::twelveHour, 4, seed);
    const std::vector<std::pair<int, int>> times = {{9, 50}, {12, 30}, {15, 0}, {18, 15}};
    set.sheets[0].example->task = clockTimeOf(ClockType::twelveHour, times[0].first, times[0].second);
    for (std::size_t i = 1; i < times.size(); ++i) {
        set.sheets[0].exercises[i - 1].task = clockTimeOf(ClockType::twelveHour, times[i].first, times[i].second);
    }
    const fs::path pdf = write("hands.pdf", set);
    const Shot page = renderPage(pdf, 1);
    ASSERT_FALSE(page.empty());
    const std::vector<PlacedExercise> layout = exerciseLayout(set);
    ASSERT_TRUE(layout[0].example);
    for (std::size_t index = 0; index < times.size(); ++index) {
        const auto [hour, minute] = times[index];
        ASSERT_EQ(layout[index].page, 0);
        const FacePlace face = *layout[index].face;
        const double minuteDegrees = minute * 6.0;
        const double hourDegrees = (hour % 12) * 30.0 + minute * 0.5;  // at half past twelve: 15 degrees
        SCOPED_TRACE(std::to_string(hour) + ":" + std::to_string(minute));
        for (double r = 20; r <= 92; r += 6) EXPECT_TRUE(darkNear(page, face, clockwiseFromTwelve(minuteDegrees), r)) << r;
        for (double r = 20; r <= 48; r += 6) EXPECT_TRUE(darkNear(page, face, clockwiseFromTwelve(hourDegrees), r)) << r;
        // Past the hour hand's tip, and wherever neither hand points, the dial is empty.
        if (degreesApart(minuteDegrees, hourDegrees) > 20) {
            EXPECT_FALSE(darkNear(page, face, clockwiseFromTwelve(hourDegrees), 60));
        }
        for (double degrees = 0; degrees < 360; degrees += 15) {
            if (degreesApart(degrees, minuteDegrees) < 12 || degreesApart(degrees, hourDegrees) < 12) continue;
            EXPECT_FALSE(darkNear(page, face, clockwiseFromTwelve(degrees), 40)) << degrees;
        }
    }
}

// The darkest ink in a box of points on a page rendered at `dpi`, 0 black ... 255 white.
int darkestIn(const Shot& page, double x0, double y0, double x1, double y1) {
    int darkest = 255;
    for (int y = static_cast<int>(y0 * dpi / 72); y <= static_cast<int>(y1 * dpi / 72); ++y) {
        for (int x = static_cast<int>(x0 * dpi / 72); x <= static_cast<int>(x1 * dpi / 72); ++x) {
            darkest = std::min(darkest, static_cast<int>(page.at(x, y) & 0xFF));
        }
    }
    return darkest;
}

// Each sheet's first exercise is worked in grey, under "Beispiel", and is
// neither counted nor in the key; every pupil page has a box for the score
// of its own exercises.
TEST_F(Worksheets, TheFirstExerciseIsWorkedInGreyAndEachPageHasAScoreBox) {
    for (const std::string kind : {"read-clock", "write-time", "draw-hands", "dates-in-use", "time-in-use", "measures"}) {
        SCOPED_TRACE(kind);
        const WorksheetSet set = setOf(kind, 4, ClockType::twentyFourHour, 12, seed);
        const fs::path pdf = make(kind + ".pdf", "--worksheet " + kind + " --seed " + std::to_string(seed));
        const std::vector<PlacedExercise> layout = exerciseLayout(set);
        const int pupilPages = layout.back().page + 1;
        // The score box counts what each page asks: its numbered exercises, a table's rows and the sentences each.
        int counted = 0;
        for (int page = 0; page < pupilPages; ++page) {
            const std::string text = pageText(pdf, page + 1, page + 1);
            std::smatch score;
            ASSERT_TRUE(std::regex_search(text, score, std::regex("___ / (\\d+)"))) << "page " << page + 1 << ":\n" << text;
            int numbered = 0;
            for (int label = 1; label <= 24; ++label) {
                numbered += std::regex_search(text, std::regex("(^|\n)" + std::to_string(label) + "\\.( |\n)")) ? 1 : 0;
            }
            EXPECT_EQ(std::stoi(score[1]), numbered) << "page " << page + 1 << ":\n" << text;
            counted += std::stoi(score[1]);
        }
        const std::string key = pageText(pdf, pupilPages + 1, pagesOf(pdf));
        if (kind == "measures") {
            EXPECT_FALSE(set.sheets[0].example.has_value()) << "a table has no worked row";
            EXPECT_EQ(counted, 16) << "twelve rows and the four sentences under the tables";
            continue;
        }
        EXPECT_EQ(counted, 11) << "twelve asked for, the first of them worked";
        ASSERT_TRUE(layout[0].example);
        const Exercise& example = *set.sheets[0].example;
        EXPECT_NE(pageText(pdf, 1, 1).find("Beispiel"), std::string::npos);
        // The worked answer is grey on the sheet and not in the key.
        const Shot page = renderPage(pdf, 1);
        ASSERT_FALSE(page.empty());
        if (kind == "draw-hands") {
            const ClockTime& time = timeOf(example);
            const FacePlace face = *layout[0].face;
            const Vector minuteHand = clockwiseFromTwelve(time.minute * 6.0);
            const double x = face.centreX + minuteHand.x * 64 * face.scale;
            const double y = face.centreY + minuteHand.y * 64 * face.scale;
            const int darkest = darkestIn(page, x - 1.5, y - 1.5, x + 1.5, y + 1.5);
            EXPECT_GT(darkest, 90) << "a grey minute hand, not a black one";
            EXPECT_LT(darkest, 200) << "a minute hand drawn";
            EXPECT_EQ(key.find(cp437ToUtf8(time.sentences.official) + "\n"), std::string::npos);
            continue;
        }
        std::string answer;
        if (kind == "dates-in-use") {
            answer = cp437ToUtf8(std::get<DateInUseTask>(example.task).answer);
        } else if (kind == "time-in-use") {
            answer = cp437ToUtf8(std::get<TimeInUseTask>(example.task).answer);
        } else {
            const ClockTime& time = timeOf(example);
            answer = "Es ist " + referenceOfficial(time.hourOfDay(), time.minute) + ".";
        }
        EXPECT_EQ(key.find(answer + "\n"), std::string::npos) << answer << " in the key";
        const std::string firstWord = answer.substr(0, answer.find(' '));
        bool found = false;
        for (const PlacedWord& word : wordsOnPage(pdf, 1)) {
            if (word.y < layout[0].y || word.y > layout[0].y + layout[0].height) continue;
            if (answer.find(word.text) == std::string::npos || word.text != firstWord) continue;
            found = true;
            const int darkest = darkestIn(page, word.x, word.y + 2, word.x + 8, word.y + 9);
            EXPECT_GT(darkest, 90) << word.text << ": grey, not black";
            EXPECT_LT(darkest, 200) << word.text << ": ink";
        }
        EXPECT_TRUE(found) << answer << " worked on the sheet:\n" << pageText(pdf, 1, 1);
    }
}

TEST_F(Worksheets, DrawHandsFacesAreEmptyButForTheHub) {
    const WorksheetSet set = setOf("draw-hands", 4, ClockType::twentyFourHour, 6, 5, std::nullopt, Paper::letter);
    const fs::path pdf = write("empty.pdf", set);
    const Shot page = renderPage(pdf, 1);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.width, static_cast<int>(std::lround(8.5 * dpi)));
    const std::vector<PlacedExercise> layout = exerciseLayout(set);
    EXPECT_EQ(layout.back().page, 0) << "six faces to a page";
    for (const PlacedExercise& placed : layout) {
        const FacePlace face = *placed.face;
        EXPECT_TRUE(darkNear(page, face, {0, 0}, 0)) << "hub of face " << placed.exercise;
        EXPECT_TRUE(darkNear(page, face, {0, -1}, 100)) << "rim of face " << placed.exercise;
        for (double degrees = 0; degrees < 360; degrees += 10) {
            for (double r = 12; r <= 64; r += 13) {
                EXPECT_FALSE(darkNear(page, face, clockwiseFromTwelve(degrees), r))
                    << placed.exercise << " " << degrees << " " << r;
            }
        }
    }
}

// The ruled lines beside a face: 13 mm apart for letters of 5 mm with their
// ascenders and descenders, and long enough between them for the level's
// longest two sentences at about 5 mm a letter.
TEST_F(Worksheets, ReadClockLinesHoldTheLongestSentencesInHandwriting) {
    const std::string longestOfficial = "Es ist dreiundzwanzig Uhr siebenundf\x81nfzig.";
    const std::string longestColloquial = "Es ist siebenundzwanzig Minuten nach sieben.";
    const WorksheetSet set = setOf("read-clock", 5);
    const fs::path pdf = write("lines.pdf", set);
    const Shot page = renderPage(pdf, 1);
    ASSERT_FALSE(page.empty());
    const double pixelsPerMm = dpi / 25.4;
    const PlacedExercise first = exerciseLayout(set).front();
    // Down a column near the right end of the lines: each dark run is a line.
    const int x = static_cast<int>((first.x + first.width - 10) * dpi / 72);
    std::vector<int> lineRows;
    for (int y = static_cast<int>(first.y * dpi / 72); y < static_cast<int>((first.y + first.height) * dpi / 72); ++y) {
        const bool dark = (page.at(x, y) & 0xFF) < 160;
        if (dark && (lineRows.empty() || y > lineRows.back() + 2)) lineRows.push_back(y);
    }
    ASSERT_GE(lineRows.size(), 2U);
    double lineLengthMm = 0;
    for (int px = x; px > 0 && (page.at(px, lineRows[0]) & 0xFF) < 160; --px) lineLengthMm = (x - px + 10 * dpi / 72) / pixelsPerMm;
    for (std::size_t i = 1; i < lineRows.size(); ++i) EXPECT_GE((lineRows[i] - lineRows[i - 1]) / pixelsPerMm, 12.8);
    // Each sentence starts a line of its own.
    const auto linesFor = [&](const std::string& sentence) { return std::ceil(sentence.size() * 5.0 / lineLengthMm); };
    EXPECT_GE(static_cast<double>(lineRows.size()), linesFor(longestOfficial) + linesFor(longestColloquial))
        << lineLengthMm << " mm lines";
    EXPECT_EQ(set.longest.official, static_cast<int>(longestOfficial.size()));
    EXPECT_EQ(set.longest.colloquial, static_cast<int>(longestColloquial.size()));
}

TEST_F(Worksheets, TheSameSeedGivesTheSameBytes) {
    for (const std::string kind : {"read-clock", "draw-hands", "dates", "write-time", "mixed", "measures", "dates-in-use", "match", "choose", "calendar"}) {
        const std::string arguments = "--worksheet " + kind + " --seed 99";
        const std::string first = fileBytes(make("a.pdf", arguments));
        EXPECT_EQ(fileBytes(make("b.pdf", arguments)), first) << kind;
        EXPECT_NE(fileBytes(make("c.pdf", "--worksheet " + kind + " --seed 100")), first) << kind;
    }
}

// A pupil's page counts the pupil's pages alone and shows no seed, from which
// the key could be made; the key's footer keeps it.
TEST_F(Worksheets, OnlyTheKeyNamesTheSeedWhichMakesTheSheetAgain) {
    for (const std::string kind : {"dates", "dates-in-use"}) {
        SCOPED_TRACE(kind);
        const fs::path pdf = make(kind + "-picked.pdf", "--worksheet " + kind);
        const int pages = pagesOf(pdf);
        ASSERT_GE(pages, 3);
        for (int page = 1; page < pages; ++page) {
            const std::string text = pageText(pdf, page, page);
            EXPECT_EQ(text.find("seed"), std::string::npos) << text;
            EXPECT_NE(text.find("Seite " + std::to_string(page) + " von " + std::to_string(pages - 1)), std::string::npos) << text;
        }
        std::smatch match;
        const std::string footer = pageText(pdf, pages, pages);
        ASSERT_TRUE(std::regex_search(footer, match, std::regex("--seed (\\d+)"))) << footer;
        EXPECT_EQ(fileBytes(make(kind + "-again.pdf", "--worksheet " + kind + " --seed " + match[1].str())), fileBytes(pdf));
    }
}

// The program with its standard output a pipe whose reader has gone (as
// `| head -c 1` leaves it): what it says and how it ends, minus the signal
// that ended it.
CommandRun runIntoClosedPipe(const std::vector<std::string>& arguments) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    ::close(out[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    CommandRun run;
    std::array<char, 4096> buffer{};
    for (ssize_t got; (got = ::read(err[0], buffer.data(), buffer.size())) > 0;)
        run.output.append(buffer.data(), static_cast<std::size_t>(got));
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return run;
}

TEST_F(Worksheets, StandardOutputCarriesTheSheetToAPipe) {
    const std::string command = quoted(QUENDOLIN_BINARY) + " --worksheet mixed --seed 4 --out -";
    const CommandRun info = runCommand(command + " 2>/dev/null | pdfinfo -");
    EXPECT_EQ(info.exitStatus, 0);
    EXPECT_NE(info.output.find("Pages:"), std::string::npos) << info.output;
    const CommandRun piped = runCommand(command + " 2>/dev/null | cat > " + quoted((folder / "piped.pdf").string()));
    EXPECT_EQ(piped.exitStatus, 0);
    EXPECT_EQ(fileBytes(folder / "piped.pdf"), fileBytes(make("file.pdf", "--worksheet mixed --seed 4")));
    // The message goes to the error stream, clear of the PDF.
    const CommandRun message = runCommand(command + " 2>&1 >/dev/null");
    EXPECT_EQ(message.output, "quendolin: wrote mixed worksheet to standard output (--seed 4)\n");
    EXPECT_FALSE(fs::exists("-"));
    // A terminal would show the PDF's bytes: the sheet is refused there.
    if (runCommand("command -v script").exitStatus == 0) {
        const CommandRun terminal = runCommand("script -qec " + quoted(command) + " /dev/null");
        EXPECT_EQ(terminal.exitStatus, 2);
        EXPECT_NE(terminal.output.find("quendolin: --out - writes the PDF to standard output, which is a terminal here"),
                  std::string::npos)
            << terminal.output;
        EXPECT_EQ(terminal.output.find("%PDF"), std::string::npos);
    }
    const CommandRun full = runCommand(command + " 2>&1 >/dev/full");
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.output, "quendolin: cannot write the worksheet to standard output: No space left on device\n");
    const CommandRun closed = runIntoClosedPipe({QUENDOLIN_BINARY, "--worksheet", "mixed", "--seed", "4", "--out", "-"});
    EXPECT_EQ(closed.exitStatus, 1) << "a negative status is the signal that ended it";
    EXPECT_EQ(closed.output, "quendolin: cannot write the worksheet to standard output: Broken pipe\n");
}

// Every level at both clocks, 20 seeds: no time twice on a sheet (every level
// has at least 24 times), the level's own minutes, and level 0 keeping one
// minute where level 1 has whole hours.
TEST(WorksheetTimes, NoTimeRepeatsOnASheetAndEachLevelAsksItsMinutes) {
    const std::vector<std::set<int>> levelMinutes = {
        {}, {0}, {0, 30}, {0, 15, 30, 45}, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}, {}};
    for (int level = 0; level <= 5; ++level) {
        for (const ClockType clockType : {ClockType::twelveHour, ClockType::twentyFourHour}) {
            std::set<int> sheetMinutes;
            for (std::uint32_t s = 1; s <= 20; ++s) {
                const WorksheetSet set = setOf("mixed", level, clockType, 24, s);
                std::set<std::pair<int, int>> times;
                std::set<int> minutes;
                for (const Exercise& exercise : allExercises(set.sheets[0])) {
                    const ClockTime& time = timeOf(exercise);
                    times.insert({time.askedHour, time.minute});
                    minutes.insert(time.minute);
                    EXPECT_GE(time.askedHour, clockType == ClockType::twelveHour ? 1 : 0);
                    EXPECT_LE(time.askedHour, clockType == ClockType::twelveHour ? 24 : 23);
                    if (!levelMinutes[static_cast<std::size_t>(level)].empty()) {
                        EXPECT_TRUE(levelMinutes[static_cast<std::size_t>(level)].contains(time.minute)) << level << " " << time.minute;
                    }
                }
                EXPECT_EQ(times.size(), 24U) << "level " << level << " seed " << s;
                if (level == 0) {
                    EXPECT_EQ(minutes.size(), 1U);
                    sheetMinutes.insert(*minutes.begin());
                }
            }
            if (level == 0) {
                EXPECT_GT(sheetMinutes.size(), 5U) << "level 0 draws the minute it keeps";
            }
        }
    }
    for (const std::string kind : {"dates", "measures"}) {
        const WorksheetSet set = setOf(kind, 4, ClockType::twentyFourHour, kind == "dates" ? 48 : 24, 3);
        const std::vector<Exercise> exercises = allExercises(set.sheets[0]);
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            EXPECT_EQ(std::count(exercises.begin(), exercises.end(), exercises[i]), 1) << kind << " " << i;
        }
    }
}

// A rational number for working a row as the pupil does, exactly.
struct Fraction {
    long long numerator;
    long long denominator;  // positive
};

// Half up, as a school rounds: floor(x * 10^places + 1/2), every place written.
std::string roundedOnPaper(Fraction value, int places) {
    long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const long long twice = 2 * scale * value.numerator + value.denominator;
    const long long divisor = 2 * value.denominator;
    long long scaled = twice / divisor;
    if (twice % divisor != 0 && twice < 0) --scaled;
    const long long magnitude = scaled < 0 ? -scaled : scaled;
    std::string text(scaled < 0 ? "-" : "");
    text += std::to_string(magnitude / scale);
    if (places == 0) return text;
    std::string fraction = std::to_string(magnitude % scale);
    return text + "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
}

// A decimal as written on the sheet, "1.609", as a fraction.
Fraction decimalOnPaper(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return {std::stoll(text), 1};
    long long denominator = 1;
    for (std::size_t i = point + 1; i < text.size(); ++i) denominator *= 10;
    return {std::stoll(text.substr(0, point) + text.substr(point + 1)), denominator};
}

// The formula a sheet prints under a table, worked on a given whole number:
// "km = 1.609 × mi", "°C = 5/9 × (°F − 32)", "°F = 9/5 × °C + 32".
std::optional<Fraction> workedByFormula(const std::string& formula, long long given) {
    std::smatch match;
    if (std::regex_match(formula, match, std::regex(R"((\S+) = ([0-9.]+) × (\S+))"))) {
        const Fraction factor = decimalOnPaper(match[2]);
        return Fraction{factor.numerator * given, factor.denominator};
    }
    if (std::regex_match(formula, match, std::regex(R"((\S+) = (\d+)/(\d+) × \((\S+) − (\d+)\))"))) {
        return Fraction{std::stoll(match[2]) * (given - std::stoll(match[5])), std::stoll(match[3])};
    }
    if (std::regex_match(formula, match, std::regex(R"((\S+) = (\d+)/(\d+) × (\S+) \+ (\d+))"))) {
        const long long denominator = std::stoll(match[3]);
        return Fraction{std::stoll(match[2]) * given + std::stoll(match[5]) * denominator, denominator};
    }
    return std::nullopt;
}

// The key agrees with a pupil who follows the sheet: each row worked from the
// printed sheet alone (its given number, the formula under its table and the
// rounding beside it) is the key's answer, to the last written place.
TEST_F(Worksheets, MeasuresKeyIsWorkedByThePrintedFormulaAndRounding) {
    const std::regex noteLine(R"(^\s*(\S+) to (\S+):\s+(.+?)\s+\(round to (whole numbers|(\d) decimal places?)\)\s*$)");
    const std::regex rowLine(R"(^(\d+)\.\s+(?:(-?\d+)\s*)?(\S+)\s+(?:(-?\d+)\s*)?(\S+)\s*$)");
    const std::regex keyEntry(R"((\d+)\.\s+(-?\d+) (\S+) = (\S+) (\S+))");
    const std::regex sentenceEntry(R"((\d+)\. +([^()\n]+?) +\(([^()\n]+)\))");
    // The sentences' measures worked by the printed rules: F = 9/5 × C + 32,
    // lb = 2.205 × kg (a Pfund 500 g, a Zentner 50 kg), mph = 0.621 × km/h,
    // mi = 0.621 × km, gal = 0.264 × l; a height in = cm ÷ 2.54 to whole inches.
    const std::map<std::string, std::string> sentenceAnswers = {
        {"Draußen sind es -5 °C.", "23 °F"},          {"Heute hat es 30 °C.", "86 °F"},
        {"Im Zimmer sind es 20 °C.", "68 °F"},        {"Das Wasser kocht bei 100 °C.", "212 °F"},
        {"Ich bin 1,80 m groß.", "5 ft 11 in"},       {"Meine Schwester ist 1,65 m groß.", "5 ft 5 in"},
        {"Das Paket wiegt 2,5 kg.", "5.5 lb"},        {"Ein Pfund Tomaten kostet 2,50 Euro.", "1.1 lb"},
        {"Der Sack Kartoffeln wiegt einen Zentner.", "110.3 lb"},
        {"Ein Kilo Äpfel kostet 3,00 Euro.", "2.2 lb"},
        {"Auf der Autobahn sind 130 km/h empfohlen.", "80.7 mph"},
        {"Hier gilt Tempo 30.", "18.6 mph"},          {"In der Stadt fährt man 50 km/h.", "31.1 mph"},
        {"Bis zum See sind es 10 km.", "6.2 mi"},     {"Der Lauf ist 42 km lang.", "26.1 mi"},
        {"Der Tank fasst 50 Liter.", "13.20 gal"},
    };
    int rows = 0;
    std::vector<std::string> mismatches;
    for (int s = 1; s <= 200; ++s) {
        const fs::path pdf = make("m.pdf", "--worksheet measures --count 24 --seed " + std::to_string(s));
        const int pages = pagesOf(pdf);
        ASSERT_GE(pages, 2);
        std::istringstream sheet(runCommand("pdftotext -layout -enc UTF-8 -l " + std::to_string(pages - 1) + " " +
                                            quoted(pdf.string()) + " -").output);
        struct Rule {
            std::string formula;
            int places;
        };
        std::map<std::pair<std::string, std::string>, Rule> rules;  // from unit, to unit
        std::map<int, std::pair<std::string, std::string>> givens;  // row: number, unit
        for (std::string line; std::getline(sheet, line);) {
            std::smatch match;
            if (std::regex_match(line, match, noteLine)) {
                rules[{match[1], match[2]}] = {match[3], match[5].matched ? std::stoi(match[5]) : 0};
            } else if (std::regex_match(line, match, rowLine) && match[2].matched != match[4].matched) {
                givens[std::stoi(match[1])] = match[2].matched ? std::pair{match[2].str(), match[3].str()}
                                                               : std::pair{match[4].str(), match[5].str()};
            }
        }
        const std::string key = runCommand("pdftotext -layout -enc UTF-8 -f " + std::to_string(pages) + " " +
                                           quoted(pdf.string()) + " -").output;
        int keyRows = 0;
        for (auto entry = std::sregex_iterator(key.begin(), key.end(), keyEntry); entry != std::sregex_iterator(); ++entry) {
            const std::smatch& match = *entry;
            ++keyRows;
            const std::string where = "seed " + std::to_string(s) + ": " + match.str();
            const auto given = givens.find(std::stoi(match[1]));
            ASSERT_NE(given, givens.end()) << where;
            EXPECT_EQ(given->second, (std::pair{match[2].str(), match[3].str()})) << where;
            const auto rule = rules.find({match[3], match[5]});
            ASSERT_NE(rule, rules.end()) << where;
            const std::optional<Fraction> worked = workedByFormula(rule->second.formula, std::stoll(match[2]));
            ASSERT_TRUE(worked) << rule->second.formula;
            if (roundedOnPaper(*worked, rule->second.places) != match[4].str()) mismatches.push_back(where);
        }
        EXPECT_EQ(keyRows, 24) << "seed " << s;
        rows += keyRows;
        // The sentences under the tables, each with its blank on the sheet and its answer in the key.
        const std::string pupil = runCommand("pdftotext -layout -enc UTF-8 -l " + std::to_string(pages - 1) + " " +
                                             quoted(pdf.string()) + " -").output;
        int sentences = 0;
        for (auto entry = std::sregex_iterator(key.begin(), key.end(), sentenceEntry); entry != std::sregex_iterator();
             ++entry) {
            ++sentences;
            const std::string sentence = (*entry)[3].str();
            const auto reference = sentenceAnswers.find(sentence);
            ASSERT_NE(reference, sentenceAnswers.end()) << "seed " << s << ": " << sentence;
            EXPECT_EQ((*entry)[2].str(), reference->second) << "seed " << s << ": " << sentence;
            const std::string unit = reference->second.substr(reference->second.rfind(' ') + 1);
            const std::string blank = unit == "in" ? "→ ____ ft ____ in" : "→ ______ " + unit;
            EXPECT_NE(pupil.find(sentence), std::string::npos) << sentence;
            EXPECT_NE(pupil.find(blank), std::string::npos) << blank;
        }
        EXPECT_EQ(sentences, 4) << "seed " << s;
    }
    EXPECT_EQ(rows, 200 * 24);
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " rows differ, the first: " << mismatches.front();
}

// The formulas in the units' own symbols with the multiplication sign.
TEST_F(Worksheets, MeasuresFormulasUseTheUnitsSymbolsAndTheMultiplicationSign) {
    const fs::path pdf = make("m.pdf", "--worksheet measures --seed 7");
    const std::string sheet = pageText(pdf, 1, pagesOf(pdf) - 1);
    for (const std::string formula : {"°C = 5/9 × (°F − 32)", "°F = 9/5 × °C + 32", "km = 1.609 × mi", "mi = 0.621 × km",
                                      "kg = 0.454 × lb", "lb = 2.205 × kg", "l = 3.785 × gal", "gal = 0.264 × l"}) {
        EXPECT_NE(sheet.find(formula), std::string::npos) << formula << "\nin:\n" << sheet;
    }
    EXPECT_EQ(sheet.find('*'), std::string::npos) << sheet;
}

// The dates in use, worded as a German grammar writes them: the ordinal
// takes -ten after am, dem, vom, bis zum and den.
TEST_F(Worksheets, DatesInUseAreWrittenInWordsAfterAmVomBisZumAndDen) {
    struct Case {
        DateUse use;
        int day, month, year, lastDay;
        std::string given;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {DateUse::on, 3, 10, 1990, 0, "on 03.10.1990", "am dritten Oktober neunzehnhundertneunzig"},
        {DateUse::onWeekday, 3, 10, 1990, 0, "on Wednesday, 03.10.1990",
         "am Mittwoch, dem dritten Oktober neunzehnhundertneunzig"},
        {DateUse::span, 1, 5, 2000, 3, "from 01.05. to 03.05.", "vom ersten bis zum dritten Mai"},
        {DateUse::letter, 1, 1, 2000, 0, "a letter dated 01.01.2000", "den ersten Januar zweitausend"},
        {DateUse::on, 7, 3, 1583, 0, "on 07.03.1583", "am siebten M\xC3\xA4rz f\xC3\xBCnfzehnhundertdreiundachtzig"},
        {DateUse::onWeekday, 24, 12, 1999, 0, "on Friday, 24.12.1999",
         "am Freitag, dem vierundzwanzigsten Dezember neunzehnhundertneunundneunzig"},
        {DateUse::onWeekday, 11, 11, 1918, 0, "on Monday, 11.11.1918",
         "am Montag, dem elften November neunzehnhundertachtzehn"},
        {DateUse::span, 30, 12, 1800, 31, "from 30.12. to 31.12.", "vom drei\xC3\x9Figsten bis zum einunddrei\xC3\x9Figsten Dezember"},
        {DateUse::letter, 22, 3, 1832, 0, "a letter dated 22.03.1832",
         "den zweiundzwanzigsten M\xC3\xA4rz achtzehnhundertzweiunddrei\xC3\x9Fig"},
        {DateUse::on, 1, 1, 2100, 0, "on 01.01.2100", "am ersten Januar zweitausendeinhundert"},
        {DateUse::letter, 29, 2, 2000, 0, "a letter dated 29.02.2000", "den neunundzwanzigsten Februar zweitausend"},
        {DateUse::on, 17, 6, 1901, 0, "on 17.06.1901", "am siebzehnten Juni neunzehnhunderteins"},
    };
    // One more than the cases: the first is the worked example.
    WorksheetSet set = setOf("dates-in-use", 4, ClockType::twentyFourHour, static_cast<int>(cases.size()) + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const DateInUseTask task = dateInUseTask(c.use, c.day, c.month, c.year, c.lastDay);
        EXPECT_EQ(task.given, c.given);
        EXPECT_EQ(cp437ToUtf8(task.answer), c.answer);
        set.sheets[0].exercises[i].task = task;
    }
    const fs::path pdf = write("in-use.pdf", set);
    const int pages = pagesOf(pdf);
    std::vector<std::string> answers;
    for (const Case& c : cases) answers.push_back(c.answer);
    expectLinesInOrder(pageText(pdf, pages, pages), answers);
    // The pupils' pages give the digits and how the date is used, never its German.
    const std::string exercises = pageText(pdf, 1, pages - 1);
    for (const Case& c : cases) {
        EXPECT_NE(exercises.find(c.given), std::string::npos) << c.given << "\nin:\n" << exercises;
        EXPECT_EQ(exercises.find(c.answer), std::string::npos) << c.answer;
    }
    EXPECT_NE(exercises.find("Am Wievielten?"), std::string::npos);
}

// German years from the cardinals: 1583 "fünfzehnhundertdreiundachtzig",
// 1901 "neunzehnhunderteins", 2024 "zweitausendvierundzwanzig", 2100
// "zweitausendeinhundert".
std::string referenceYear(int year, const std::map<int, std::string>& cardinals) {
    if (year == 2100) return "zweitausendeinhundert";
    const int rest = year % 100;
    const std::string head = year >= 2000 ? "zweitausend" : cardinals.at(year / 100) + "hundert";
    return head + (rest == 0 ? "" : cardinals.at(rest));
}

// Random sheets, every answer rebuilt from what the pupil is given and the
// committed references (date_forms.tsv for the ordinals, number_words.tsv for
// the years), the weekday from the standard library's calendar.
TEST(WorksheetDatesInUse, EveryAnswerFollowsFromTheGivenDateAndNoDayComesTwice) {
    std::map<int, std::string> dative, accusative, cardinals;
    {
        std::ifstream forms(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/date_forms.tsv");
        std::string line;
        while (std::getline(forms, line)) {
            std::vector<std::string> fields;
            std::stringstream row(line);
            for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
            if (fields.size() != 5 || fields[0] != "day") continue;
            accusative[std::stoi(fields[1])] = fields[3].substr(4);  // after "den "
            dative[std::stoi(fields[1])] = fields[4].substr(4);      // after "dem "
        }
        std::ifstream numbers(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/number_words.tsv");
        std::getline(numbers, line);
        while (std::getline(numbers, line)) {
            const std::size_t tab = line.find('\t');
            cardinals[std::stoi(line.substr(0, tab))] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        }
    }
    ASSERT_EQ(dative.size(), 31U);
    ASSERT_GE(cardinals.size(), 100U);
    const std::vector<std::string> months = {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli",
                                             "August", "September", "Oktober", "November", "Dezember"};
    const std::map<std::string, std::string> weekdays = {
        {"Monday", "Montag"}, {"Tuesday", "Dienstag"}, {"Wednesday", "Mittwoch"}, {"Thursday", "Donnerstag"},
        {"Friday", "Freitag"}, {"Saturday", "Samstag"}, {"Sunday", "Sonntag"}};
    const std::regex onDate(R"((on|a letter dated) (?:(\w+), )?(\d\d)\.(\d\d)\.(\d{4}))");
    const std::regex span(R"(from (\d\d)\.(\d\d)\. to (\d\d)\.(\d\d)\.)");
    std::set<DateUse> uses;
    for (std::uint32_t s = 1; s <= 20; ++s) {
        const WorksheetSet set = setOf("dates-in-use", 4, ClockType::twentyFourHour, 24, s, s == 1 ? 5 : 1);
        for (const Worksheet& sheet : set.sheets) {
            std::set<std::pair<int, int>> days;
            for (const Exercise& exercise : sheet.exercises) {
                const DateInUseTask& task = std::get<DateInUseTask>(exercise.task);
                uses.insert(task.use);
                const std::string answer = cp437ToUtf8(task.answer);
                std::smatch m;
                std::string expected;
                if (std::regex_match(task.given, m, span)) {
                    const int first = std::stoi(m[1]), last = std::stoi(m[3]), month = std::stoi(m[2]);
                    EXPECT_EQ(m[2], m[4]) << task.given;
                    EXPECT_LT(first, last) << task.given;
                    EXPECT_LE(last - first, 14) << task.given;
                    EXPECT_LE(last, month == 2 ? 28 : 31) << task.given;
                    EXPECT_TRUE(days.insert({month, first}).second) << task.given;
                    EXPECT_TRUE(days.insert({month, last}).second) << task.given;
                    expected = "vom " + dative.at(first) + " bis zum " + dative.at(last) + " " + months.at(month - 1);
                } else {
                    ASSERT_TRUE(std::regex_match(task.given, m, onDate)) << task.given;
                    const int day = std::stoi(m[3]), month = std::stoi(m[4]), year = std::stoi(m[5]);
                    EXPECT_GE(year, 1583);
                    EXPECT_LE(year, 2100);
                    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                                           std::chrono::day(day)};
                    ASSERT_TRUE(date.ok()) << task.given;
                    EXPECT_TRUE(days.insert({month, day}).second) << task.given;
                    const std::string dayAndMonth = " " + months.at(month - 1) + " " + referenceYear(year, cardinals);
                    if (m[1] == "a letter dated") {
                        expected = "den " + accusative.at(day) + dayAndMonth;
                    } else if (m[2].matched) {
                        const std::vector<std::string> english = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                                  "Thursday", "Friday", "Saturday"};
                        EXPECT_EQ(m[2], english.at(std::chrono::weekday(std::chrono::sys_days(date)).c_encoding()));
                        expected = "am " + weekdays.at(m[2]) + ", dem " + dative.at(day) + dayAndMonth;
                    } else {
                        expected = "am " + dative.at(day) + dayAndMonth;
                    }
                }
                EXPECT_EQ(answer, expected) << task.given;
            }
        }
    }
    EXPECT_EQ(uses.size(), 4U) << "every use on the sheets";
}

// A class of 30: thirty different sheets, each numbered on its pages, and
// the key with each sheet's answers under its number.
TEST_F(Worksheets, AClassSetHasItsSheetsAndTheirAnswersUnderTheirNumbers) {
    const WorksheetSet set = setOf("read-clock", 3, ClockType::twentyFourHour, 12, seed, 30);
    ASSERT_EQ(set.sheets.size(), 30U);
    for (std::size_t a = 0; a < set.sheets.size(); ++a) {
        EXPECT_EQ(set.sheets[a].number, static_cast<int>(a) + 1);
        for (std::size_t b = a + 1; b < set.sheets.size(); ++b) {
            EXPECT_NE(set.sheets[a].exercises, set.sheets[b].exercises) << a + 1 << " and " << b + 1;
        }
    }
    const fs::path pdf = make("class.pdf", "--worksheet read-clock --level 3 --class 30 --seed " + std::to_string(seed));
    EXPECT_EQ(fileBytes(pdf), fileBytes(write("same.pdf", set)));
    const std::vector<PlacedExercise> layout = exerciseLayout(set);
    const int pupilPages = layout.back().page + 1;
    EXPECT_EQ(pupilPages, 30 * 3);
    for (int page = 1; page <= pupilPages; page += 7) {
        const std::string text = pageText(pdf, page, page);
        const int sheet = (page - 1) / 3 + 1;
        EXPECT_NE(text.find("Blatt " + std::to_string(sheet) + " \xC2\xB7 Seite " + std::to_string((page - 1) % 3 + 1) + " von 3"),
                  std::string::npos)
            << text;
    }
    const std::string key = pageText(pdf, pupilPages + 1, pagesOf(pdf));
    std::size_t from = 0;
    for (const Worksheet& sheet : set.sheets) {
        const std::size_t heading = key.find("Blatt " + std::to_string(sheet.number) + "\n", from);
        ASSERT_NE(heading, std::string::npos) << sheet.number;
        const std::size_t next = key.find("Blatt " + std::to_string(sheet.number + 1) + "\n", heading);
        const std::string section = key.substr(heading, next == std::string::npos ? std::string::npos : next - heading);
        expectLinesInOrder(section, sentenceLines(sheet));
        from = heading + 1;
    }
    EXPECT_NE(key.find("--seed " + std::to_string(seed) + " --class 30"), std::string::npos);
}

// A teacher's times come in their order, the first worked as the example;
// the sheet names no level for them.
TEST_F(Worksheets, ATeachersTimesComeInTheirOrder) {
    const fs::path pdf = make("times.pdf", "--worksheet write-time --times 9:30,10:15,17:45,0:05,23:59,12:00");
    const std::string sheet = pageText(pdf, 1, 1);
    EXPECT_NE(sheet.find("Eigene Uhrzeiten (your teacher's times) \xC2\xB7 24-Stunden-Uhr"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("Stufe"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("Es ist neun Uhr drei\xC3\x9Fig."), std::string::npos) << "the worked example:\n" << sheet;
    EXPECT_NE(sheet.find("___ / 5"), std::string::npos) << sheet;
    const std::string key = pageText(pdf, pagesOf(pdf), pagesOf(pdf));
    expectLinesInOrder(key, {"Es ist zehn Uhr f\xC3\xBCnfzehn.", "Es ist Viertel nach zehn.",
                             "Es ist siebzehn Uhr f\xC3\xBCnfundvierzig.", "Es ist Viertel vor sechs.",
                             "Es ist null Uhr f\xC3\xBCnf.", "Es ist f\xC3\xBCnf Minuten nach zw\xC3\xB6lf.",
                             "Es ist dreiundzwanzig Uhr neunundf\xC3\xBCnfzig.", "Es ist eine Minute vor zw\xC3\xB6lf.",
                             "Es ist zw\xC3\xB6lf Uhr."});
    EXPECT_EQ(key.find("neun Uhr drei\xC3\x9Fig"), std::string::npos) << "the worked example is not in the key";
    // On the 12-hour clock midnight's hour is twelve.
    const fs::path twelve = make("twelve.pdf", "--worksheet read-clock --clock 12 --times 9:30,0:05,23:59");
    expectLinesInOrder(pageText(twelve, pagesOf(twelve), pagesOf(twelve)),
                       {"Es ist zw\xC3\xB6lf Uhr f\xC3\xBCnf.", "Es ist elf Uhr neunundf\xC3\xBCnfzig."});
}

// Dates lie in the years asked for, 1900-2100 unless told, the calendar's
// first and last years too.
TEST_F(Worksheets, DatesLieInTheYearsAskedFor) {
    struct Case {
        std::string options;
        int first;
        int last;
        int fewestYears;  // different years among the 48 dates
    };
    const std::vector<Case> cases = {
        {"", 1900, 2100, 20}, {"--years 1583-1583", 1583, 1583, 1}, {"--years 9999-9999", 9999, 9999, 1},
        {"--years 1990-1999", 1990, 1999, 5}, {"--years 1583-9999", 1583, 9999, 30},
    };
    const std::regex digits(R"(\d\d\.\d\d\.(\d{4}))");
    for (const std::string kind : {"dates", "dates-in-use"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kind + " " + c.options);
            const int count = kind == "dates" ? 48 : 24;
            const fs::path pdf = make("years.pdf", "--worksheet " + kind + " --count " + std::to_string(count) + " --seed 9 " + c.options);
            const std::string sheet = pageText(pdf, 1, pagesOf(pdf) - 1);
            std::set<int> years;
            int dates = 0;
            for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), digits); it != std::sregex_iterator(); ++it) {
                const int year = std::stoi((*it)[1]);
                EXPECT_GE(year, c.first);
                EXPECT_LE(year, c.last);
                years.insert(year);
                ++dates;
            }
            // Every date but the spans', which name no year.
            EXPECT_GE(dates, kind == "dates" ? 48 : 17);
            EXPECT_GE(static_cast<int>(years.size()), kind == "dates" ? c.fewestYears : std::min(c.fewestYears, 10));
        }
    }
}

// A calendar sheet's month read back from the page: the days under the
// weekday heads agree with the Gregorian weekdays, and every question's
// answer, worked out from the printed month, is the key's.
TEST_F(Worksheets, CalendarQuestionsAreAnsweredFromThePrintedMonth) {
    const std::vector<std::string> months = {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli",
                                             "August", "September", "Oktober", "November", "Dezember"};
    const std::vector<std::string> weekdays = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    const std::map<std::string, int> nth = {{"erste", 1}, {"zweite", 2}, {"dritte", 3}, {"vierte", 4}, {"letzte", 5}};
    for (const std::string options : {"--seed 3", "--seed 8 --years 1583-1600", "--seed 21 --count 6", "--seed 5 --years 2024-2024"}) {
        SCOPED_TRACE(options);
        const fs::path pdf = make("calendar.pdf", "--worksheet calendar " + options);
        ASSERT_EQ(pagesOf(pdf), 2);
        const std::vector<PlacedWord> words = wordsOnPage(pdf, 1);
        // The heading "November 1927", the weekday heads, the days under them.
        int month = 0;
        int year = 0;
        std::map<std::string, double> columnX;
        double headsY = 0;
        for (std::size_t at = 0; at + 1 < words.size(); ++at) {
            const auto name = std::find(months.begin(), months.end(), words[at].text);
            if (name != months.end() && std::regex_match(words[at + 1].text, std::regex(R"(\d{4})"))) {
                month = static_cast<int>(name - months.begin()) + 1;
                year = std::stoi(words[at + 1].text);
            }
            if (std::find(weekdays.begin(), weekdays.end(), words[at].text) != weekdays.end() && !columnX.contains(words[at].text)) {
                columnX[words[at].text] = words[at].x;
                headsY = words[at].y;
            }
        }
        ASSERT_GT(month, 0);
        ASSERT_EQ(columnX.size(), 7U);
        const auto columnOf = [&](double x) {
            std::string nearest;
            for (const auto& [weekday, headX] : columnX) {
                if (nearest.empty() || std::abs(headX - x) < std::abs(columnX[nearest] - x)) nearest = weekday;
            }
            return nearest;
        };
        std::map<int, std::string> weekdayOfDay;
        for (const PlacedWord& word : words) {
            if (word.y <= headsY + 5 || word.y > headsY + 160 || !std::regex_match(word.text, std::regex(R"(\d{1,2})"))) continue;
            const int day = std::stoi(word.text);
            EXPECT_FALSE(weekdayOfDay.contains(day)) << day << " twice";
            weekdayOfDay[day] = columnOf(word.x + 4);
        }
        const auto yearMonth = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
        const int length = static_cast<int>(unsigned{(yearMonth / std::chrono::last).day()});
        ASSERT_EQ(static_cast<int>(weekdayOfDay.size()), length);
        for (const auto& [day, weekday] : weekdayOfDay) {
            const std::chrono::weekday gregorian{std::chrono::sys_days{yearMonth / day}};
            EXPECT_EQ(weekday, weekdays[(gregorian.c_encoding() + 6) % 7]) << day << "." << month << "." << year;
        }
        // The questions in their order, the worked example's first; the key's answers.
        const std::string sheet = pageText(pdf, 1, 1);
        const std::regex question(
            R"(Wie viele Tage hat der Monat\?|Welcher Wochentag ist der (\d+)\.\?|Wie viele (\w+)e hat der Monat\?|Der Wievielte ist der (\w+) (\w+)\?)");
        std::vector<std::string> expected;
        for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), question); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            std::vector<int> daysOf;
            const std::string weekday = m[2].matched ? std::string(m[2]) : std::string(m[4]);
            for (const auto& [day, column] : weekdayOfDay) {
                if (column == weekday) daysOf.push_back(day);
            }
            if (m[1].matched) {
                expected.push_back(weekdayOfDay.at(std::stoi(m[1])));
            } else if (m[2].matched) {
                expected.push_back(std::to_string(daysOf.size()));
            } else if (m[3].matched) {
                const int n = nth.at(m[3]);
                expected.push_back("der " + std::to_string(n == 5 ? daysOf.back() : daysOf.at(static_cast<std::size_t>(n - 1))) + ".");
            } else {
                expected.push_back(std::to_string(length));
            }
        }
        const int count = options.find("--count 6") != std::string::npos ? 6 : 12;
        ASSERT_EQ(static_cast<int>(expected.size()), count) << sheet;
        const std::string key = pageText(pdf, 2, 2);
        std::vector<std::string> answers;
        const std::regex entry(R"((\d+)\.\s+([^\n]+)\n)");
        for (auto it = std::sregex_iterator(key.begin(), key.end(), entry); it != std::sregex_iterator(); ++it) {
            answers.push_back((*it)[2]);
        }
        // The worked example's answer stands on the sheet, not in the key.
        EXPECT_NE(sheet.find(expected.front()), std::string::npos);
        EXPECT_EQ(answers, std::vector<std::string>(expected.begin() + 1, expected.end())) << key;
    }
}

// Every column of a class set's key starts with the heading of the sheet it
// answers: the one the column before ended with, or the next.
TEST_F(Worksheets, EveryColumnOfAClassKeyStartsWithItsSheetsHeading) {
    for (const std::string kind : {"dates", "read-clock"}) {
        SCOPED_TRACE(kind);
        const fs::path pdf = make(kind + ".pdf", "--worksheet " + kind + " --class 30 --seed 500");
        const int pupilPages = exerciseLayout(setOf(kind, 4, ClockType::twentyFourHour, 12, 500, 30)).back().page + 1;
        const int pages = pagesOf(pdf);
        const double middle = pageSize(Paper::a4).width / 2;
        int lastHeading = 0;
        int columnsSeen = 0;
        for (int page = pupilPages + 1; page <= pages; ++page) {
            std::vector<PlacedWord> words = wordsOnPage(pdf, page);
            for (const bool right : {false, true}) {
                // The column's words from the top down, below the key's title and above its footer.
                std::vector<PlacedWord> column;
                for (const PlacedWord& word : words) {
                    if ((word.x > middle) == right && word.y > 80 && word.y < pageSize(Paper::a4).height - 60) column.push_back(word);
                }
                if (column.empty()) continue;
                std::stable_sort(column.begin(), column.end(), [](const PlacedWord& a, const PlacedWord& b) {
                    return a.y < b.y - 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x);
                });
                ++columnsSeen;
                ASSERT_GE(column.size(), 2U);
                EXPECT_EQ(column[0].text, "Blatt") << "page " << page << (right ? " right" : " left") << " starts with "
                                                   << column[0].text << " " << column[1].text;
                if (column[0].text != "Blatt") continue;
                const int heading = std::stoi(column[1].text);
                EXPECT_TRUE(heading == lastHeading || heading == lastHeading + 1)
                    << "page " << page << ": Blatt " << heading << " after Blatt " << lastHeading;
                for (std::size_t at = 0; at + 1 < column.size(); ++at) {
                    if (column[at].text == "Blatt") lastHeading = std::stoi(column[at + 1].text);
                }
            }
        }
        EXPECT_EQ(lastHeading, 30);
        EXPECT_GT(columnsSeen, 4) << "a class key of 30 sheets takes several columns";
    }
}

// Every page of every kind, at the largest counts, on both papers: no ink within
// 12 mm of an edge; the key in at least 9 pt (a word's box in DejaVu Sans is
// 1.163 of its size high), in two columns where its entries fit half the width.
TEST_F(Worksheets, InkKeepsClearOfTheEdgesAndTheKeyIsLegible) {
    const double resolution = 40;
    const int clear = static_cast<int>(std::floor(12.0 / 25.4 * resolution));
    for (const Paper paper : {Paper::a4, Paper::letter}) {
        for (const std::string kind : {"read-clock", "draw-hands", "dates", "write-time", "mixed", "measures", "dates-in-use", "match", "choose", "calendar"}) {
            const WorksheetSet set = setOf(kind, 5, ClockType::twelveHour, largestCount(std::get<WorksheetRequest>(parseWorksheetArguments(std::vector<std::string>{"--worksheet", kind, "--out", "x.pdf"})).kind), 3, std::nullopt, paper);
            const fs::path pdf = write(kind + ".pdf", set);
            const int pages = pagesOf(pdf);
            SCOPED_TRACE(kind + (paper == Paper::a4 ? " a4" : " letter"));
            for (int p = 1; p <= pages; ++p) {
                const Shot page = renderPage(pdf, p, resolution);
                ASSERT_FALSE(page.empty());
                int inkNearEdge = 0;
                for (int y = 0; y < page.height; ++y) {
                    for (int x = 0; x < page.width; ++x) {
                        const bool nearEdge = x < clear || y < clear || x >= page.width - clear || y >= page.height - clear;
                        if (nearEdge && (page.at(x, y) & 0xFF) < 250) ++inkNearEdge;
                    }
                }
                EXPECT_EQ(inkNearEdge, 0) << "page " << p;
            }
            const std::string boxes =
                runCommand("pdftotext -bbox -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " " +
                           quoted(pdf.string()) + " -")
                    .output;
            const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re");
            double rightmostStart = 0;
            for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
                const auto& m = *it;
                EXPECT_GE((std::stod(m[4]) - std::stod(m[2])) / 1.163, 8.99) << m[5];
                rightmostStart = std::max(rightmostStart, std::stod(m[1]));
            }
            if (kind == "dates" || kind == "measures") {
                EXPECT_GT(rightmostStart, pageSize(paper).width / 2) << "two columns";
            }
        }
    }
}

struct FailureCase {
    std::string arguments;
    std::string line;
    int status;
};

TEST_F(Worksheets, BadArgumentsAndUnwritableOutputsGiveOneLineAndNoFile) {
    const std::string out = (folder / "sheet.pdf").string();
    const std::string missingFolder = (folder / "missing" / "sheet.pdf").string();
    const std::vector<FailureCase> cases = {
        {"--worksheet clocks --out " + out,
         "quendolin: --worksheet wants read-clock, draw-hands, write-time, mixed, match, choose, dates, dates-in-use, time-in-use, calendar or measures, not 'clocks'", 2},
        {"--worksheet", "quendolin: '--worksheet' needs a value (see --help)", 2},
        {"--worksheet dates", "quendolin: --worksheet needs --out FILE.pdf (or - for standard output)", 2},
        {"--worksheet read-clock --out " + out + " --level 6", "quendolin: --level wants 0-5, not '6'", 2},
        {"--worksheet read-clock --out " + out + " --level two", "quendolin: --level wants 0-5, not 'two'", 2},
        {"--worksheet draw-hands --out " + out + " --clock 13", "quendolin: --clock wants 12 or 24, not '13'", 2},
        {"--worksheet read-clock --out " + out + " --form sued_ost",
         "quendolin: --form wants lehrbuch, alltag or sued-ost, not 'sued_ost'", 2},
        {"--worksheet dates --out " + out + " --form alltag", "quendolin: --level, --clock and --form are for read-clock, draw-hands, write-time, mixed, match, choose and time-in-use, not dates", 2},
        {"--worksheet read-clock --out " + out + " --count 25", "quendolin: --count wants 1-24 for read-clock, not '25'", 2},
        {"--worksheet draw-hands --out " + out + " --count 0", "quendolin: --count wants 1-24 for draw-hands, not '0'", 2},
        {"--worksheet dates --out " + out + " --count 49", "quendolin: --count wants 1-48 for dates, not '49'", 2},
        {"--worksheet dates --out " + out + " --seed -1", "quendolin: --seed wants a whole number 0-4294967295, not '-1'", 2},
        {"--worksheet dates --out " + out + " --seed 4294967296",
         "quendolin: --seed wants a whole number 0-4294967295, not '4294967296'", 2},
        {"--worksheet dates --out " + out + " --paper a3", "quendolin: --paper wants a4 or letter, not 'a3'", 2},
        {"--worksheet dates --out " + out + " --level 2", "quendolin: --level, --clock and --form are for read-clock, draw-hands, write-time, mixed, match, choose and time-in-use, not dates", 2},
        {"--worksheet measures --out " + out + " --clock 12", "quendolin: --level, --clock and --form are for read-clock, draw-hands, write-time, mixed, match, choose and time-in-use, not measures", 2},
        {"--worksheet dates-in-use --out " + out + " --count 25", "quendolin: --count wants 1-24 for dates-in-use, not '25'", 2},
        {"--worksheet dates-in-use --out " + out + " --clock 24", "quendolin: --level, --clock and --form are for read-clock, draw-hands, write-time, mixed, match, choose and time-in-use, not dates-in-use", 2},
        {"--worksheet dates_in_use --out " + out,
         "quendolin: --worksheet wants read-clock, draw-hands, write-time, mixed, match, choose, dates, dates-in-use, time-in-use, calendar or measures, not 'dates_in_use'", 2},
        {"--worksheet time-in-use --out " + out + " --times 9:30",
         "quendolin: --times is for read-clock, draw-hands, write-time, mixed, match and choose, not time-in-use", 2},
        {"--worksheet time-in-use --out " + out + " --years 1900-2000",
         "quendolin: --years is for dates, dates-in-use and calendar, not time-in-use", 2},
        {"--worksheet mixed --out " + out + " --count 25", "quendolin: --count wants 1-24 for mixed, not '25'", 2},
        {"--worksheet mixed --out " + out + " --class 0", "quendolin: --class wants 1-40 sheets, not '0'", 2},
        {"--worksheet mixed --out " + out + " --class 41", "quendolin: --class wants 1-40 sheets, not '41'", 2},
        {"--worksheet mixed --out " + out + " --class all", "quendolin: --class wants 1-40 sheets, not 'all'", 2},
        {"--worksheet dates --out " + out + " --mute", "quendolin: unknown option '--mute' for --worksheet (see --help)", 2},
        {"--worksheet read-clock --out " + out + " --face analog", "quendolin: --face wants dial, hour-hand or digital, not 'analog'", 2},
        {"--worksheet draw-hands --out " + out + " --face digital", "quendolin: --face is for read-clock, mixed, match and choose, not draw-hands", 2},
        {"--worksheet match --out " + out + " --face digital", "quendolin: --face digital is not for match, whose faces are joined to their digits", 2},
        {"--worksheet read-clock --out " + out + " --face hour-hand --level 4",
         "quendolin: --face hour-hand shows whole and half hours: --level 1 or 2, not '4'", 2},
        {"--worksheet choose --out " + out + " --face hour-hand --times 9:30,10:15",
         "quendolin: --face hour-hand shows whole and half hours, not 10:15", 2},
        {"--worksheet dates --out " + out + " --years 2100-1900",
         "quendolin: --years wants FROM-TO, years 1583-9999 with FROM not after TO, not '2100-1900'", 2},
        {"--worksheet dates-in-use --out " + out + " --years 1582-1600",
         "quendolin: --years wants FROM-TO, years 1583-9999 with FROM not after TO, not '1582-1600'", 2},
        {"--worksheet dates --out " + out + " --years 1900-10000",
         "quendolin: --years wants FROM-TO, years 1583-9999 with FROM not after TO, not '1900-10000'", 2},
        {"--worksheet dates --out " + out + " --years 1990", "quendolin: --years wants FROM-TO, years 1583-9999 with FROM not after TO, not '1990'", 2},
        {"--worksheet read-clock --out " + out + " --years 1900-2000", "quendolin: --years is for dates, dates-in-use and calendar, not read-clock", 2},
        {"--worksheet read-clock --out " + out + " --times 9:30,24:00",
         "quendolin: --times wants times like 9:30,10:15,17:45 (0:00-23:59), not '24:00' in '9:30,24:00'", 2},
        {"--worksheet mixed --out " + out + " --times 9:5", "quendolin: --times wants times like 9:30,10:15,17:45 (0:00-23:59), not '9:5'", 2},
        {"--worksheet mixed --out " + out + " --times 9:30,,10:00",
         "quendolin: --times wants times like 9:30,10:15,17:45 (0:00-23:59), not '' in '9:30,,10:00'", 2},
        {"--worksheet write-time --out " + out + " --times 9:30,10:00,9:30", "quendolin: --times has '9:30' twice: a sheet asks each time once", 2},
        {"--worksheet draw-hands --out " + out + " --times 9:30 --level 2",
         "quendolin: --times gives the sheet's times and their count: leave out --level, --count and --class", 2},
        {"--worksheet measures --out " + out + " --times 9:30", "quendolin: --times is for read-clock, draw-hands, write-time, mixed, match and choose, not measures", 2},
        {"--worksheet read-clock --out " + out + " --times " +
             "0:00,1:00,2:00,3:00,4:00,5:00,6:00,7:00,8:00,9:00,10:00,11:00,12:00,13:00,14:00,15:00,16:00,17:00,18:00,19:00,20:00,21:00,22:00,23:00,0:30",
         "quendolin: --times takes at most 24 times, not 25", 2},
        {"--worksheet dates --out " + out + " --count", "quendolin: '--count' needs a value (see --help)", 2},
        {"--worksheet \"$(printf 'read\\033[2J')\" --out " + out,
         "quendolin: --worksheet wants read-clock, draw-hands, write-time, mixed, match, choose, dates, dates-in-use, time-in-use, calendar or measures, not 'read\\x1B[2J'", 2},
        {"--worksheet dates --out " + missingFolder, "quendolin: cannot write '" + missingFolder + "': No such file or directory", 1},
        {"--worksheet dates --out " + folder.string(), "quendolin: cannot write '" + folder.string() + "': Is a directory", 1},
    };
    for (const FailureCase& c : cases) {
        const CommandRun run = runWorksheet(c.arguments);
        EXPECT_EQ(run.output, c.line + "\n") << c.arguments;
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
        EXPECT_TRUE(filesInFolder().empty()) << c.arguments;
    }
}

TEST_F(Worksheets, AFailureLeavesAnEarlierSheetAsItWas) {
    const fs::path pdf = make("kept.pdf", "--worksheet dates --seed 1");
    const std::string before = fileBytes(pdf);
    EXPECT_EQ(runWorksheet("--worksheet dates --level 3 --out " + quoted(pdf.string())).exitStatus, 2);
    if (geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        const CommandRun run = runWorksheet("--worksheet dates --seed 2 --out " + quoted(pdf.string()));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, "quendolin: cannot write '" + pdf.string() + "': Permission denied\n");
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(fileBytes(pdf), before);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"kept.pdf"});
}

TEST_F(Worksheets, OnlyARegularFileIsReplacedAndTheLineOfSuccessQuotesTheName) {
    const fs::path kept = make("kept.pdf", "--worksheet dates --seed 1");
    const std::string before = fileBytes(kept);
    const fs::path pipe = folder / "pipe.pdf", link = folder / "link.pdf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(kept, link);
    for (const auto& [target, reason] : {std::pair{pipe, "it is a FIFO"}, std::pair{link, "it is a symbolic link"}}) {
        const CommandRun run = runWorksheet("--worksheet dates --seed 2 --out " + quoted(target.string()));
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, "quendolin: cannot write '" + target.string() + "': " + reason + ", not a regular file\n");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytes(kept), before);
    // A name with a tab in it, as every line of the suite shows one.
    const fs::path tabbed = folder / "week\t1.pdf";
    const CommandRun run = runCommand(quoted(QUENDOLIN_BINARY) + " --worksheet dates --seed 3 --out " +
                                      quoted(tabbed.string()) + " 2>&1");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "quendolin: wrote dates worksheet '" + folder.string() + "/week\\x091.pdf' (--seed 3)\n");
    EXPECT_TRUE(fs::is_regular_file(tabbed));
}

TEST_F(Worksheets, ASheetGetsThePermissionsOfANewFile) {
    const fs::path pdf = make("mode.pdf", "--worksheet dates --seed 1");
    struct stat info{};
    ASSERT_EQ(stat(pdf.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
}  // namespace quendolin::testing
