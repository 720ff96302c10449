// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/pronunciation.h"

#include <array>
#include <cctype>

namespace quendolin {

namespace {

// Where in a word a piece is respelt: anywhere, only where a letter follows
// it, or only where a letter comes before it (inside a longer word).
enum class Within { anywhere, beforeLetter, afterLetter };

// A piece of a word and what replaces it.
struct Respelling {
    std::string_view written;
    std::string_view spoken;
    Within within = Within::anywhere;
};

// Each respelling keeps the sounds of the dictionary form: Wievielte
// [viˈfiːltə] has an f and the stress on "viel"; sechste [ˈzɛkstə] ends in a
// schwa; achthundert [ˈaxtˌhʊndɐt] keeps its h; the month August [aʊ̯ˈɡʊst] is
// stressed on "gust"; Dollar [ˈdɔlaːɐ̯] on its first syllable; and tausend
// [ˈtaʊ̯zn̩t] keeps its schwa when the rest of a number is said as a word of
// its own. Vier [fiːɐ̯] keeps its f inside a word too (fünfundvierzig
// [ˈfʏnfʊntˌfɪrt͡sɪç], dreiviertel [ˈdraɪ̯ˈfɪrtl̩]), where the engine says a v;
// and Viertel [ˈfɪrtl̩], vierzehn [ˈfɪrt͡seːn] and vierzig [ˈfɪrt͡sɪç] have a
// short i, which the engine says long.
constexpr std::array<Respelling, 14> respellings = {{
    {"Wievielte", "Wie vielte"},
    {"wievielte", "wie vielte"},
    {"echste", "ächste"},
    {"achthundert", "acht-hundert"},
    {"August", "Au-gust"},
    {"Dollar", "Dollahr"},
    {"tausend", "tausend ", Within::beforeLetter},
    {"Viertel", "Firtel"},
    {"viertel", "firtel"},
    {"Vierzehn", "Firzehn"},
    {"vierzehn", "firzehn"},
    {"Vierzig", "Firzig"},
    {"vierzig", "firzig"},
    {"vier", "fier", Within::afterLetter},
}};

bool isLetterByte(unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; }

}  // namespace

std::string engineSpelling(std::string_view utf8Text) {
    std::string spoken;
    spoken.reserve(utf8Text.size() + 16);
    std::size_t at = 0;
    while (at < utf8Text.size()) {
        bool replaced = false;
        for (const Respelling& r : respellings) {
            if (utf8Text.substr(at, r.written.size()) != r.written) continue;
            const std::size_t after = at + r.written.size();
            if (r.within == Within::beforeLetter &&
                (after >= utf8Text.size() || !isLetterByte(static_cast<unsigned char>(utf8Text[after])))) {
                continue;
            }
            if (r.within == Within::afterLetter && (at == 0 || !isLetterByte(static_cast<unsigned char>(utf8Text[at - 1])))) {
                continue;
            }
            spoken += r.spoken;
            at = after;
            replaced = true;
            break;
        }
        if (!replaced) spoken += utf8Text[at++];
    }
    return spoken;
}

}  // namespace quendolin
