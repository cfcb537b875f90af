// How a paragraph's text joins a line ending in a hyphen: a word broken by hyphenation comes
// together, a compound word keeps its own hyphen.
#include <gtest/gtest.h>

#include <filesystem>

#include "edit/text/line_join.hpp"
#include "spelling/installed.hpp"

namespace folionix::edit {
namespace {

std::optional<spelling::Dictionary> english() {
    const std::filesystem::path folder(spelling::kSystemFolder);
    auto loaded = spelling::Dictionary::load(folder / "en_US.aff", folder / "en_US.dic");
    if (!loaded)
        return std::nullopt;
    return std::move(*loaded);
}

TEST(LineEndHyphen, StaysInACompoundAndGoesFromAHyphenatedWord) {
    const auto dictionary = english();
    if (!dictionary)
        GTEST_SKIP() << "hunspell-en-us is not installed";
    struct Case {
        const char* before;
        const char* next;
        bool kept;
    };
    const Case cases[] = {
        // Hyphenation: the joined word is a word.
        {"the idea of hyphen-", "ation is old", false},
        {"with excellent per-", "formance of the", false},
        {"We call such a se-", "quence of instructions", false},
        // A word and its prefix are both words, and so is the word they make: it joins.
        {"to re-", "cover from", false},
        // Compounds: the joined word is none, its halves are.
        {"Our system uses a mixed-", "mode execution", true},
        {"a (mixed-", "mode), then", true},
        {"The Trace-", "based compiler", true},
        {"a state-of-the-", "art system", true},
        {"a well\u2010", "known result", true},
        // Unknown words, numbers: as before, the hyphen goes.
        {"the xqzzt-", "vroomp device", false},
        {"built for x86-", "64 machines", false},
        // A soft hyphen only ever breaks a word.
        {"a mixed\u00AD", "mode execution", false},
        // No word before the hyphen.
        {"a list: -", "mode", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.next);
        EXPECT_EQ(keeps_line_end_hyphen(c.before, c.next, &*dictionary), c.kept);
    }
    // Without a dictionary every hyphen goes, as it did.
    EXPECT_FALSE(keeps_line_end_hyphen("a mixed-", "mode execution", nullptr));
}

TEST(LineEndHyphen, TheJoinerJudgesInTheParagraphsLanguage) {
    const auto dictionary = english();
    if (!dictionary)
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::span<const spelling::Dictionary> installed(&*dictionary, 1);
    const std::string english_text = "Our system uses a technique of mixed-";
    LineJoiner joiner(installed);
    EXPECT_EQ(joiner.join(english_text, "mode execution"), LineJoin::Compound);
    EXPECT_EQ(joiner.join("the generated machine code per-", "formance"), LineJoin::Hyphenated);
    EXPECT_EQ(joiner.join("the generated machine code", "of the system"), LineJoin::Space);
    EXPECT_EQ(joiner.join("村子坐落", "在山下"), LineJoin::Direct);
    // French, which no installed dictionary is for: the hyphen goes as before.
    LineJoiner french(installed);
    EXPECT_EQ(french.join("Les enfants racontaient des histoires pendant que leurs parents "
                          "préparaient le repas du soir, mixed-",
                          "mode"),
              LineJoin::Hyphenated);
    // No dictionary installed at all.
    LineJoiner none(std::span<const spelling::Dictionary>{});
    EXPECT_EQ(none.join(english_text, "mode execution"), LineJoin::Hyphenated);
}

}  // namespace
}  // namespace folionix::edit
