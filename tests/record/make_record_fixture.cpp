// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a small record of an earlier version with the suite's own schema, for
// the migration tests: make_record_fixture VERSION FILE (FILE must not exist).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "record/record_file.h"

namespace {

// Rows as that version's columns hold them: two answers, a game, a setting.
constexpr const char* versionOneRows =
    "INSERT INTO answers (at, game, mode, level, clock_hours, sprechweise, asked_hour, asked_minute, time_kind,"
    " answer, right, wrong_count, wrong_input, seconds) VALUES"
    " ('2026-12-20 10:15:08', 'set-the-clock', 'read', 3, 24, NULL, 17, 45, 'quarter-to', '17:45', 1, 0, '', 4.5),"
    " ('2026-12-20 10:15:20', 'quiz', 'typing', 4, 12, NULL, 9, 20, 'minutes-after',"
    " 'Es ist neun Uhr zwanzig. zwanzig Minuten nach neun.', 0, 2, 'xq', 21.25);"
    "INSERT INTO games (at, game, mode, level, clock_hours, sprechweise, right_count, wrong_count, percent, grade,"
    " completed) VALUES ('2026-12-20 10:16:00', 'quiz', 'typing', 4, 12, NULL, 1, 1, 96, 2, 0);"
    "INSERT INTO settings (key, value) VALUES ('quiz.level', '4');";

// Version 2 adds the practice columns and boxes; the games' percent is still
// cut, not rounded (2 of 3 kept as 66), and the quiz's the share of right keys.
constexpr const char* versionTwoRows =
    "INSERT INTO answers (at, game, mode, level, clock_hours, sprechweise, asked_hour, asked_minute, time_kind,"
    " answer, right, wrong_count, wrong_input, seconds, practice) VALUES"
    " ('2026-12-20 10:15:08', 'set-the-clock', 'read', 3, 24, 'alltag', 17, 45, 'quarter-to', '17:45', 1, 0, '', 4.5,"
    " 'weak'),"
    " ('2026-12-20 10:15:20', 'quiz', 'typing', 4, 12, 'alltag', 9, 20, 'minutes-after',"
    " 'Es ist neun Uhr zwanzig. zwanzig nach neun.', 0, 2, 'xq', 21.25, 'random');"
    "INSERT INTO games (at, game, mode, level, clock_hours, sprechweise, right_count, wrong_count, percent, grade,"
    " completed, practice) VALUES ('2026-12-20 10:16:00', 'quiz', 'typing', 4, 12, 'alltag', 1, 1, 96, 2, 0, 'random'),"
    " ('2026-12-20 10:17:00', 'set-the-clock', 'read', 3, 24, 'alltag', 2, 1, 66, 5, 0, 'weak');"
    "INSERT INTO practice_boxes (game, time_kind, box, due_after) VALUES ('set-the-clock', 'quarter-to', 2, 5);"
    "INSERT INTO settings (key, value) VALUES ('quiz.level', '4');";

// Version 3 keeps the quiz's share of right keys in letter_percent, and a
// game's percent and grade are its report card's; every clock column is
// still NOT NULL.
constexpr const char* versionThreeRows =
    "INSERT INTO answers (at, game, mode, level, clock_hours, sprechweise, asked_hour, asked_minute, time_kind,"
    " answer, right, wrong_count, wrong_input, seconds, practice) VALUES"
    " ('2026-12-20 10:15:08', 'set-the-clock', 'read', 3, 24, 'alltag', 17, 45, 'quarter-to', '17:45', 1, 0, '', 4.5,"
    " 'weak'),"
    " ('2026-12-20 10:15:20', 'quiz', 'typing', 4, 12, 'alltag', 9, 20, 'minutes-after',"
    " 'Es ist neun Uhr zwanzig. zwanzig nach neun.', 0, 2, 'xq', 21.25, 'random');"
    "INSERT INTO games (at, game, mode, level, clock_hours, sprechweise, right_count, wrong_count, percent, grade,"
    " completed, practice, letter_percent) VALUES"
    " ('2026-12-20 10:16:00', 'quiz', 'typing', 4, 12, 'alltag', 1, 1, 50, 5, 0, 'random', 96),"
    " ('2026-12-20 10:17:00', 'set-the-clock', 'read', 3, 24, 'alltag', 2, 1, 67, 5, 0, 'weak', NULL);"
    "INSERT INTO practice_boxes (game, time_kind, box, due_after) VALUES ('set-the-clock', 'quarter-to', 2, 5);"
    "INSERT INTO settings (key, value) VALUES ('quiz.level', '4');";

// Version 4 lets the clock's columns be NULL and adds the round and the
// asked date; its rows are those of version 3 and a day found in
// "Finde den Tag!", whose clock columns are NULL.
const std::string versionFourRows = std::string(versionThreeRows) +
    "INSERT INTO answers (at, game, mode, time_kind, answer, right, wrong_count, wrong_input, seconds, practice,"
    " round, asked_date) VALUES ('2026-12-20 10:18:00', 'find-the-day', 'read', 'meet-am', '2026-12-03', 1, 0, '',"
    " 6.0, 'random', 'day', '2026-12-03');";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_record_fixture VERSION FILE\n", stderr);
        return 2;
    }
    const int version = std::atoi(argv[1]);
    if (version < 1 || version > 4 || std::filesystem::exists(argv[2])) {
        std::fputs("make_record_fixture: version 1 to 4 into a new file\n", stderr);
        return 2;
    }
    quendolin::RecordOpening opening = quendolin::RecordFile::open(argv[2], {}, version);
    if (!opening.file) {
        std::fprintf(stderr, "make_record_fixture: %s\n", opening.refusal.c_str());
        return 1;
    }
    char* error = nullptr;
    if (sqlite3_exec(opening.file->handle(), version == 1   ? versionOneRows
                     : version == 2 ? versionTwoRows
                     : version == 3 ? versionThreeRows
                                    : versionFourRows.c_str(), nullptr, nullptr,
                     &error) != SQLITE_OK) {
        std::fprintf(stderr, "make_record_fixture: %s\n", error);
        return 1;
    }
    return 0;
}
