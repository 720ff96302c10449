// SPDX-License-Identifier: GPL-3.0-or-later
// The words eSpeak NG's German rules get wrong, as the voice says them once
// respelt: eSpeak's own phoneme output for what the suite hands it, held
// against the pronouncing dictionary's transcription of the written word.
#include <gtest/gtest.h>

#include <espeak-ng/speak_lib.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "german/number_words.h"
#include "german/pronunciation.h"
#include "german/time_sentences.h"

namespace quendolin::testing {
namespace {

// eSpeak's phonemes of a text in its ASCII notation, the words run together.
std::string espeakPhonemes(const std::string& utf8Text) {
    std::string phonemes;
    const void* rest = utf8Text.c_str();
    while (rest != nullptr) {
        const char* clause = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, 0);
        if (clause != nullptr) phonemes += clause;
    }
    return phonemes;
}

// The sounds alone: without stress marks, pauses, glottal stops and blanks.
std::string sounds(const std::string& phonemes) {
    std::string kept;
    for (std::size_t i = 0; i < phonemes.size(); ++i) {
        const char c = phonemes[i];
        if (c == '_' && i + 1 < phonemes.size() && (phonemes[i + 1] == '!' || phonemes[i + 1] == '|')) {
            ++i;
            continue;
        }
        if (c == '\'' || c == ',' || c == ' ' || c == '_' || c == '2') continue;
        kept += c;
    }
    return kept;
}

// Whether a primary stress falls after the given sounds: where the dictionary
// puts the main stress (eSpeak marks it before the syllable's vowel).
bool stressedAfter(const std::string& phonemes, const std::string& before) {
    for (std::size_t at = phonemes.find('\''); at != std::string::npos; at = phonemes.find('\'', at + 1)) {
        if (sounds(phonemes.substr(0, at)) == before) return true;
    }
    return false;
}

class Pronunciation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_GT(espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0), 0);
        ASSERT_EQ(espeak_SetVoiceByName("de"), EE_OK);
    }
    static void TearDownTestSuite() { espeak_Terminate(); }
};

struct DictionaryWord {
    const char* written;  // as the screen shows it, UTF-8
    const char* ipa;      // the pronouncing dictionary's form, for the reader
    const char* sounds;   // the same in eSpeak's notation, stress marks left out
    const char* beforeStress;  // the sounds ahead of the syllable with the main stress
};

// The main stress falls where the dictionary puts it; eSpeak may stress the
// later parts of a compound too, as a speaker counting does.
TEST_F(Pronunciation, RespeltWordsSoundAsTheDictionarySays) {
    const std::vector<DictionaryWord> words = {
        {"Wievielte", "viˈfiːltə", "vi:fi:lt@", "vi:f"},
        {"sechste", "ˈzɛkstə", "zEkst@", "z"},
        {"den sechsten", "deːn ˈzɛkstn̩", "de:nzEkst@n", "de:nz"},
        {"achthundert", "ˈaxtˌhʊndɐt", "axthUnd3t", ""},
        {"August", "aʊ̯ˈɡʊst", "aUgUst", "aUg"},
        {"Dollar", "ˈdɔlaːɐ̯", "dOlA:r", "d"},
        {"zweitausendsechsundzwanzig", "ˈt͡svaɪ̯taʊ̯zn̩tˌzɛksʊntˌt͡svant͡sɪç", "tsvaItaUz@ntzEksUnttsvantsIC", "tsv"},
        {"tausendeins", "ˈtaʊ̯zn̩tˌaɪ̯ns", "taUz@ntaIns", "t"},
        // Vier keeps its f inside a word; Viertel, vierzehn and vierzig have
        // a short i. (eSpeak writes the r before a vowel R.)
        {"vier", "fiːɐ̯", "fi:r", "f"},
        {"vierzehn", "ˈfɪrt͡seːn", "fIrtse:n", "f"},
        {"vierzig", "ˈfɪrt͡sɪç", "fIrtsIC", "f"},
        {"Viertel nach neun", "ˈfɪrtl̩ naːx ˈnɔɪ̯n", "fIrt@lnA:xnOYn", "f"},
        {"dreiviertel zehn", "ˈdraɪ̯ˈfɪrtl̩ ˈt͡seːn", "draIfIrt@ltse:n", "dr"},
        {"fünfundvierzig", "ˈfʏnfʊntˌfɪrt͡sɪç", "fynfUntfIrtsIC", "f"},
        {"vierundvierzig", "ˈfiːɐ̯ʊntˌfɪrt͡sɪç", "fi:RUntfIrtsIC", "f"},
        {"neunzehnhundertvierundachtzig", "ˈnɔɪ̯nt͡seːnˌhʊndɐtˌfiːɐ̯ʊntˈaxt͡sɪç", "nOYntse:nhUnd3tfi:RUndaxtsIC", "n"},
        {"zweitausendvierzehn", "ˈt͡svaɪ̯taʊ̯zn̩tˌfɪrt͡seːn", "tsvaItaUz@ntfIrtse:n", "tsv"},
        {"vierzehnten", "ˈfɪrt͡seːntn̩", "fIrtse:nt@n", "f"},
        {"am vierten", "am ˈfiːɐ̯tn̩", "amfi:rt@n", "amf"},
        // Words the engine says right stay as they are.
        {"neunzehnhundertneunundachtzig", "ˈnɔɪ̯ntseːnˌhʊndɐtˌnɔɪ̯nʊntˈaxtsɪç", "nOYntse:nhUnd3tnOYnUndaxtsIC", "n"},
        {"dreißig", "ˈdraɪ̯sɪç", "draIsIC", "dr"},
    };
    for (const DictionaryWord& word : words) {
        SCOPED_TRACE(word.written);
        const std::string phonemes = espeakPhonemes(engineSpelling(word.written));
        EXPECT_EQ(sounds(phonemes), word.sounds) << phonemes;
        EXPECT_TRUE(stressedAfter(phonemes, word.beforeStress)) << phonemes;
    }
}

// As written, each of these words is said wrong, so the table above shows
// the respelling at work.
TEST_F(Pronunciation, TheWrittenWordsAloneAreSaidWrong) {
    EXPECT_NE(sounds(espeakPhonemes("Wievielte")), "vi:fi:lt@");
    EXPECT_NE(sounds(espeakPhonemes("sechste")), "zEkst@");
    EXPECT_NE(sounds(espeakPhonemes("achthundert")), "axthUnd3t");
    EXPECT_FALSE(stressedAfter(espeakPhonemes("August"), "aUg"));
    EXPECT_FALSE(stressedAfter(espeakPhonemes("Dollar"), "d"));
    EXPECT_NE(sounds(espeakPhonemes("zweitausendsechsundzwanzig")), "tsvaItaUz@ntzEksUnttsvantsIC");
    EXPECT_NE(sounds(espeakPhonemes("f\xC3\xBCnfundvierzig")), "fynfUntfIrtsIC");
    EXPECT_NE(sounds(espeakPhonemes("dreiviertel")), "draIfIrt@l");
    EXPECT_NE(sounds(espeakPhonemes("vierzehn")), "fIrtse:n");
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Every written "vier" the voice gets, in every minute's sentences (official
// and everyday, in each Sprechweise), every year the calendar names and every
// day of a month: an f, never a v; the short i in Viertel, vierzehn and
// vierzig, the long one in vier alone and in vierte, vierundzwanzig ...
TEST_F(Pronunciation, EveryVierIsSaidWithAnFAndTheDictionarysI) {
    std::vector<std::string> texts;
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            for (Sprechweise sprechweise : allSprechweisen) {
                texts.push_back(cp437ToUtf8(spokenTimePhrases(hour, minute, sprechweise)));
            }
        }
    }
    for (int year = 1583; year <= 2100; ++year) texts.push_back(cp437ToUtf8(yearWords(year)));
    for (int day = 1; day <= 31; ++day) texts.push_back("der " + cp437ToUtf8(ordinalAfterDer(day)));
    const std::regex written("[Vv]ier(zehn|zig|tel)?");
    std::size_t shortSeen = 0;
    std::size_t longSeen = 0;
    for (const std::string& text : texts) {
        std::size_t shortI = 0;
        std::size_t longI = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), written); it != std::sregex_iterator(); ++it) {
            ++((*it)[1].matched ? shortI : longI);
        }
        if (shortI + longI == 0) continue;
        shortSeen += shortI;
        longSeen += longI;
        const std::string said = sounds(espeakPhonemes(engineSpelling(text)));
        SCOPED_TRACE(text + " said " + said);
        EXPECT_EQ(occurrences(said, "fIr"), shortI);
        EXPECT_EQ(occurrences(said, "fi:r") + occurrences(said, "fi:R"), longI);
        EXPECT_EQ(occurrences(said, "vi:r") + occurrences(said, "vi:R") + occurrences(said, "vIr"), 0U);
    }
    // Minutes 4, 14, 24, 34, 40-49 and 54 of every hour, the quarters, the years.
    EXPECT_GT(shortSeen, 1000U);
    EXPECT_GT(longSeen, 1000U);
}

TEST(EngineSpelling, ChangesOnlyTheWordsItRespells) {
    EXPECT_EQ(engineSpelling("Der Wievielte ist heute?"), "Der Wie vielte ist heute?");
    EXPECT_EQ(engineSpelling("Sonntag, der sechste August zweitausend"), "Sonntag, der s\xC3\xA4" "chste Au-gust zweitausend");
    EXPECT_EQ(engineSpelling("f\xC3\xBCnf Dollar sind acht Mark"), "f\xC3\xBCnf Dollahr sind acht Mark");
    EXPECT_EQ(engineSpelling("zweitausendachthundert Kilometer"), "zweitausend acht-hundert Kilometer");
    EXPECT_EQ(engineSpelling("Es ist sechs Uhr."), "Es ist sechs Uhr.");
    EXPECT_EQ(engineSpelling("Es ist vier Uhr vierundvierzig."), "Es ist vier Uhr vierundfirzig.");
    EXPECT_EQ(engineSpelling("Viertel vor vier"), "Firtel vor vier");
}

}  // namespace
}  // namespace quendolin::testing
