// The two clock games, started from the clock screen; each runs on top of it
// with the clock's own drawing operations and returns to a fresh clock screen.
#pragma once

namespace quendolin {

struct Device;
struct ClockState;

// "Stell die Uhr!": the learner sets the hands to a time given in German words.
void runSetTheClockGame(Device& device, ClockState& clock);
// The quiz: the learner writes the time shown on the face in German words.
void runTimeQuiz(Device& device, ClockState& clock);

}  // namespace quendolin
