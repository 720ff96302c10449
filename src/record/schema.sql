-- SPDX-License-Identifier: GPL-3.0-or-later
-- The learner's record: one SQLite file per learner, read and written by
-- every host (the window, the headless runner, the web page). Each section
-- below takes a record from the version before it to the version it names;
-- a new version is a new section at the end, never an edit of an old one.
-- PRAGMA user_version holds the version a record has reached.

-- version 1
PRAGMA application_id = 1363430478;  -- "QDLN": a record of this suite
CREATE TABLE answers (
    id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,              -- local time, YYYY-MM-DD HH:MM:SS
    game TEXT NOT NULL,            -- set-the-clock, quiz
    mode TEXT NOT NULL,            -- read, heard, typing, choosing
    level INTEGER NOT NULL,        -- 1 whole hours ... 5 every minute
    clock_hours INTEGER NOT NULL,  -- 12 or 24
    sprechweise TEXT,
    asked_hour INTEGER NOT NULL,
    asked_minute INTEGER NOT NULL,
    time_kind TEXT NOT NULL,
    answer TEXT NOT NULL,          -- the hands' time, or the words
    right INTEGER NOT NULL,        -- 1 right, 0 wrong
    wrong_count INTEGER NOT NULL,  -- wrong keys or words on the way
    wrong_input TEXT NOT NULL,
    seconds REAL NOT NULL
);
CREATE TABLE games (
    id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    game TEXT NOT NULL,
    mode TEXT NOT NULL,
    level INTEGER NOT NULL,
    clock_hours INTEGER NOT NULL,
    sprechweise TEXT,
    right_count INTEGER NOT NULL,
    wrong_count INTEGER NOT NULL,
    percent INTEGER NOT NULL,
    grade INTEGER NOT NULL,
    completed INTEGER NOT NULL
);
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- version 2
ALTER TABLE answers ADD COLUMN practice TEXT NOT NULL DEFAULT 'random';
ALTER TABLE games ADD COLUMN practice TEXT NOT NULL DEFAULT 'random';
CREATE TABLE practice_boxes (
    game TEXT NOT NULL,
    time_kind TEXT NOT NULL,
    box INTEGER NOT NULL,
    due_after INTEGER NOT NULL,  -- the game's answer count it is due again at
    PRIMARY KEY (game, time_kind)
);
CREATE INDEX answers_by_game ON answers (game, id);

-- version 3
-- A game's percent is the share of its answers right (finished without a
-- wrong key, word or setting), rounded, as its report card shows it; the
-- quiz kept its share of right keys or words there before, which moves to a
-- column named for it. The grade follows the percent as on the card.
ALTER TABLE games ADD COLUMN letter_percent INTEGER;  -- the quiz: right keys or words of all judged
UPDATE games SET letter_percent = percent WHERE game = 'quiz';
UPDATE games SET percent = (200 * right_count + right_count + wrong_count) / (2 * (right_count + wrong_count))
    WHERE right_count + wrong_count > 0;
UPDATE games SET grade = CASE
    WHEN percent = 100 AND right_count + wrong_count >= 10 THEN 1
    WHEN percent >= 90 THEN 2
    WHEN percent >= 80 THEN 3
    WHEN percent >= 70 THEN 4
    ELSE 5 END
    WHERE right_count + wrong_count > 0;

-- version 4
-- "Finde den Tag!" asks for dates: its answers and games keep the round
-- and the asked date, and leave the clock's level, hours and asked time
-- empty. SQLite cannot let a column be NULL once it was made NOT NULL, so
-- both tables are made again and their rows moved over (the way SQLite's
-- documentation of ALTER TABLE gives for such a change).
CREATE TABLE answers_new (
    id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,              -- local time, YYYY-MM-DD HH:MM:SS
    game TEXT NOT NULL,            -- set-the-clock, quiz, find-the-day
    mode TEXT NOT NULL,            -- read, heard, typing, choosing
    level INTEGER,                 -- 1 whole hours ... 5 every minute; none for find-the-day
    clock_hours INTEGER,           -- 12 or 24; none for find-the-day
    sprechweise TEXT,
    asked_hour INTEGER,            -- none for find-the-day
    asked_minute INTEGER,
    time_kind TEXT NOT NULL,       -- the kind of time, or find-the-day's sentence or round
    answer TEXT NOT NULL,          -- the hands' time, the words, or the day (YYYY-MM-DD) or weekday chosen
    right INTEGER NOT NULL,        -- 1 right, 0 wrong
    wrong_count INTEGER NOT NULL,  -- wrong keys or words on the way
    wrong_input TEXT NOT NULL,
    seconds REAL NOT NULL,
    practice TEXT NOT NULL DEFAULT 'random',
    round TEXT,                    -- find-the-day: day, day-and-month, weekday
    asked_date TEXT                -- find-the-day: YYYY-MM-DD
);
INSERT INTO answers_new (id, at, game, mode, level, clock_hours, sprechweise, asked_hour, asked_minute, time_kind,
                         answer, right, wrong_count, wrong_input, seconds, practice)
    SELECT id, at, game, mode, level, clock_hours, sprechweise, asked_hour, asked_minute, time_kind,
           answer, right, wrong_count, wrong_input, seconds, practice FROM answers;
DROP TABLE answers;
ALTER TABLE answers_new RENAME TO answers;
CREATE INDEX answers_by_game ON answers (game, id);
CREATE TABLE games_new (
    id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    game TEXT NOT NULL,
    mode TEXT NOT NULL,
    level INTEGER,
    clock_hours INTEGER,
    sprechweise TEXT,
    right_count INTEGER NOT NULL,
    wrong_count INTEGER NOT NULL,
    percent INTEGER NOT NULL,
    grade INTEGER NOT NULL,
    completed INTEGER NOT NULL,
    practice TEXT NOT NULL DEFAULT 'random',
    letter_percent INTEGER,
    round TEXT
);
INSERT INTO games_new (id, at, game, mode, level, clock_hours, sprechweise, right_count, wrong_count, percent, grade,
                       completed, practice, letter_percent)
    SELECT id, at, game, mode, level, clock_hours, sprechweise, right_count, wrong_count, percent, grade,
           completed, practice, letter_percent FROM games;
DROP TABLE games;
ALTER TABLE games_new RENAME TO games;

-- version 5
-- What the progress screen shows, summed as the answers come so that it
-- reads the same few rows however long the record grows: each game's
-- answers and right answers by kind, and its practice seconds by day (the
-- day as a number, days since 1970-01-01); the games by game for their
-- last results.
CREATE TABLE kind_totals (
    game TEXT NOT NULL,
    time_kind TEXT NOT NULL,
    asked INTEGER NOT NULL,
    right INTEGER NOT NULL,
    PRIMARY KEY (game, time_kind)
);
CREATE TABLE day_seconds (
    game TEXT NOT NULL,
    day INTEGER NOT NULL,
    seconds REAL NOT NULL,
    PRIMARY KEY (game, day)
);
INSERT INTO kind_totals (game, time_kind, asked, right)
    SELECT game, time_kind, count(*), sum(right) FROM answers GROUP BY game, time_kind;
INSERT INTO day_seconds (game, day, seconds)
    SELECT game, unixepoch(substr(at, 1, 10)) / 86400, total(seconds) FROM answers GROUP BY 1, 2;
CREATE TRIGGER answers_summed AFTER INSERT ON answers BEGIN
    INSERT INTO kind_totals (game, time_kind, asked, right) VALUES (new.game, new.time_kind, 1, new.right)
        ON CONFLICT (game, time_kind) DO UPDATE SET asked = asked + 1, right = right + excluded.right;
    INSERT INTO day_seconds (game, day, seconds)
        VALUES (new.game, unixepoch(substr(new.at, 1, 10)) / 86400, new.seconds)
        ON CONFLICT (game, day) DO UPDATE SET seconds = seconds + excluded.seconds;
END;
CREATE INDEX games_by_game ON games (game, id);
