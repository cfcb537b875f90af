// Hunspell's dictionaries of the system: loading, the two lookups, and the language of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "spelling/dictionary.hpp"
#include "spelling/installed.hpp"

namespace folionix::spelling {
namespace {

const std::filesystem::path kFolder(kSystemFolder);

bool have_english() {
    return std::filesystem::exists(kFolder / "en_US.dic");
}

TEST(SpellingDictionary, KnowsWordsAndTellsTheirOwnEntriesFromJoinedOnes) {
    if (!have_english())
        GTEST_SKIP() << "hunspell-en-us is not installed";
    auto english = Dictionary::load(kFolder / "en_US.aff", kFolder / "en_US.dic");
    ASSERT_TRUE(english) << english.error().to_string();
    EXPECT_EQ(english->language(), "en_US");
    EXPECT_TRUE(english->knows("hyphenation"));
    EXPECT_TRUE(english->knows("Hyphenation"));
    EXPECT_FALSE(english->knows("mixedmode"));
    // Words joined by a hyphen are known, but are no entry of their own.
    EXPECT_TRUE(english->knows("mixed-mode"));
    EXPECT_FALSE(english->lists("mixed-mode"));
    EXPECT_TRUE(english->lists("performance"));
    EXPECT_FALSE(english->knows(""));
    EXPECT_FALSE(english->knows(std::string(500, 'a')));
}

TEST(SpellingDictionary, MissingFilesAreAnErrorAndAMissingFolderHoldsNone) {
    const auto missing = Dictionary::load("/nonexistent/xx_XX.aff", "/nonexistent/xx_XX.dic");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), Error::Kind::Missing);
    EXPECT_EQ(missing.error().to_string(), "the dictionary file /nonexistent/xx_XX.aff is missing");
    EXPECT_TRUE(load_folder("/nonexistent/hunspell").empty());
}

TEST(SpellingDictionary, ATextsLanguageIsTheDictionaryThatKnowsMostOfItsWords) {
    if (!have_english())
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::vector<Dictionary> all = load_folder(kFolder);
    const auto english = std::ranges::find_if(
        all, [](const Dictionary& d) { return d.language() == "en_US"; });
    ASSERT_NE(english, all.end());
    const std::span<const Dictionary> only_english(&*english, 1);
    const Dictionary* found = dictionary_for(
        "We present a trace-based compilation technique for dynamic\nlanguages that "
        "reconciles speed of compilation with excellent per-\nformance.",
        only_english);
    EXPECT_EQ(found, &*english);
    // A language no dictionary is installed for has none.
    EXPECT_EQ(dictionary_for("Les enfants racontaient des histoires au bord de la rivière, "
                             "pendant que leurs parents préparaient le repas du soir.",
                             only_english),
              nullptr);
    // Nor with every English dictionary installed: a large one knows French two-letter words
    // ("de", "le", "la") as abbreviations and names.
    EXPECT_EQ(dictionary_for("Au bout du chemin, le hameau des Granges s'\u00E9tendait le long de "
                             "la rivi\u00E8re, entour\u00E9 de prairies et de vergers que les "
                             "habitants entre- tenaient avec une patience admirable. Chaque",
                             all),
              nullptr);
    EXPECT_EQ(dictionary_for("1234 5678 90", only_english), nullptr);
    EXPECT_EQ(dictionary_for("We present a technique", {}), nullptr);
}

}  // namespace
}  // namespace folionix::spelling
