// SPDX-License-Identifier: GPL-3.0-or-later
// The voice linked into the program that uses it (the tests and tools that
// run the headless host in their own process).
#include "voice/speech_engine.h"

namespace quendolin {

const SpeechEngine* speechEngine(std::string&) { return quendolinSpeechEngine(); }

}  // namespace quendolin
