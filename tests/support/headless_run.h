// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real quendolin --headless with a script and reads back its output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quendolin::testing {

struct CommandRun {
    int exitStatus = -1;
    std::string output;  // what the command printed on its standard output
};
// Runs a shell command line and waits for it.
CommandRun runCommand(const std::string& commandLine);

struct HeadlessRun {
    int exitStatus = -1;
    std::string output;  // what the program printed (stdout and stderr)
    std::filesystem::path directory;
};

// Writes the script to a fresh folder, runs the program there and returns.
HeadlessRun runHeadless(const std::string& script, const std::string& start = "2026-12-20 10:15:00.00",
                        const std::string& extraArguments = "");

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    bool empty() const { return rgb.empty(); }
};

// Loads NAME.png of a run; an empty shot when it is missing.
Shot loadShot(const std::filesystem::path& file);
// The text of `length` graphics cells (8x14) from (row, column); ink is any
// pixel that is not `paper`.
std::string shotText(const Shot& shot, int row, int column, int length, std::uint32_t paper = 0);
// The same for the 40x25 text mode (cells of 16x14 pixels, glyph pixels doubled).
std::string shotTextModeText(const Shot& shot, int row, int column, int length, std::uint32_t paper);

struct ToneRow {
    double start;
    std::string kind;
    int hz;
    double sound;
    double silence;
};
// The rows of tones.tsv under its header, every sound played: the days a
// long wait passed over are the day before them, repeated.
std::vector<ToneRow> readTones(const std::filesystem::path& directory);

struct SpeechRow {
    double start;
    double seconds;
    std::string text;  // UTF-8
};
// The rows of speech.tsv under its header.
std::vector<SpeechRow> readSpeech(const std::filesystem::path& directory);

struct AnnouncedRow {
    double start;
    std::string lang;  // "de" or "en"
    std::string text;  // UTF-8
};
// The rows of announced.tsv under its header: what a screen reader was told.
std::vector<AnnouncedRow> readAnnounced(const std::filesystem::path& directory);

}  // namespace quendolin::testing
