// How a paragraph's text joins a line ending in a hyphen: a word broken by hyphenation comes
// together, a compound word keeps its own hyphen, and so does a figure or a name after it.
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
        bool kept;        // judged with the English dictionary
        bool kept_alone;  // with no dictionary for the paragraph's language
    };
    const Case cases[] = {
        // Hyphenation: the joined word is a word.
        {"the idea of hyphen-", "ation is old", false, false},
        {"with excellent per-", "formance of the", false, false},
        {"We call such a se-", "quence of instructions", false, false},
        {"the village of Gran-", "ges at dusk", false, false},
        // A word and its prefix are both words, and so is the word they make: it joins.
        {"to re-", "cover from", false, false},
        // A word in capitals throughout, hyphenated: only the dictionary joins it.
        {"THE PERFOR-", "MANCE OF", false, true},
        // Compounds: the joined word is none, its halves are.
        {"Our system uses a mixed-", "mode execution", true, false},
        {"a (mixed-", "mode), then", true, false},
        {"a state-of-the-", "art system", true, false},
        {"a well\u2010", "known result", true, false},
        // A capital after the hyphen, in any language.
        {"The Trace-", "based compiler", true, false},
        {"im Land Baden-", "Württemberg gebaut", true, true},
        {"beim NATO-", "Gipfel in", true, true},
        {"the Rhine-", "Main area", true, true},
        // A word the dictionary does not know keeps its hyphen.
        {"the xqzzt-", "vroomp device", true, false},
        // Figures: ranges, names with figures, a minus sign alone at the line's end.
        {"(EV/EBIT: 10-", "12x, P/E", true, true},
        {"prospects in 2026-", "2027.", true, true},
        {"built for x86-", "64 machines", true, true},
        {"the COVID-", "19 crisis", true, true},
        {"(Q4 revenue: -", "23% y/y)", true, true},
        // A soft hyphen only ever breaks a word.
        {"a mixed\u00AD", "mode execution", false, false},
        {"in 2026\u00AD", "2027", false, false},
        // No word before the hyphen.
        {"a list: -", "mode", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.next);
        EXPECT_EQ(keeps_line_end_hyphen(c.before, c.next, &*dictionary), c.kept);
        EXPECT_EQ(keeps_line_end_hyphen(c.before, c.next, nullptr), c.kept_alone);
    }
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
    // German, which none is for either: a compound of names keeps its hyphen all the same.
    LineJoiner german(installed);
    EXPECT_EQ(german.join("Die Firma hat ihren Sitz in Stuttgart und baut Straßen in Baden-",
                          "Württemberg"),
              LineJoin::Compound);
    // No dictionary installed at all.
    LineJoiner none(std::span<const spelling::Dictionary>{});
    EXPECT_EQ(none.join(english_text, "mode execution"), LineJoin::Hyphenated);
    EXPECT_EQ(none.join("acceptable valuation (EV/EBIT: 10-", "12x, P/E: 10-12x)"),
              LineJoin::Compound);
}

}  // namespace
}  // namespace folionix::edit
