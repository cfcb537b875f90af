// Hyphenation patterns: reading a dictionary, where words break, and the dictionary a text's
// language finds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spelling/hyphenation.hpp"

namespace folionix::spelling {
namespace {

// Knuth's example patterns, which break "hyphenation" as hy-phen-ation.
constexpr std::string_view kKnuth =
    "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\n% a comment\nhy3ph\nhe2n\nhena4\nhen5at\n1na\n"
    "n2at\n1tio\n2io\no2n\n";

using Breaks = std::vector<std::size_t>;

TEST(Hyphenation, BreaksTheLettersOfAWordWhereThePatternsAllow) {
    auto knuth = Hyphenator::parse(kKnuth, "knuth");
    ASSERT_TRUE(knuth) << knuth.error().to_string();
    const struct {
        std::string_view word;
        Breaks breaks;
    } cases[] = {
        {"hyphenation", {2, 6}},
        {"Hyphenation", {2, 6}},
        // Capitals past the first letter: an acronym or a word set in capitals stays whole.
        {"HYPHENATION", {}},
        {"hyPhenation", {}},
        // Punctuation around the word is no letter: the offsets stay the word's own bytes.
        {"\xE2\x80\x9Chyphenation,", {5, 9}},
        {"hyphenation.", {2, 6}},
        // A digit or a hyphen inside the word: it is not broken again.
        {"hyphen-ation", {}},
        {"hyphenation2", {2, 6}},
        {"hy2phenation", {}},
        // Too short for two letters before a break and three after.
        {"hyphe", {2}},
        {"hyph", {}},
        {"", {}},
        {"...", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(knuth->break_points(c.word), c.breaks) << c.word;
}

TEST(Hyphenation, TheLeastPartsAreTheDictionarysOwn) {
    auto loose = Hyphenator::parse("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n", "loose");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->break_points("abba"), (Breaks{1, 2, 3}));
    auto strict = Hyphenator::parse("UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n1b1\n", "strict");
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->break_points("abba"), (Breaks{2}));
}

TEST(Hyphenation, AFileThatIsNotADictionaryIsAnError) {
    EXPECT_EQ(Hyphenator::parse("ISO8859-1\n1na\n", "latin").error().kind(),
              Error::Kind::NotUtf8);
    EXPECT_EQ(Hyphenator::parse("UTF-8\nLEFTHYPHENMIN 2\n", "empty").error().kind(),
              Error::Kind::Unreadable);
    EXPECT_EQ(Hyphenator::load("/nonexistent/hyph_xx.dic").error().kind(), Error::Kind::Missing);
}

TEST(Hyphenation, AnEnglishTextFindsTheInstalledDictionaryAndAnEmptyFolderNone) {
    if (!std::filesystem::exists(std::filesystem::path(kHyphenationFolder) / "hyph_en_US.dic") ||
        !std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
        GTEST_SKIP() << "hyphen-en-us or hunspell-en-us is not installed";
    const std::string variable(kHyphenationFolderVariable);
    const char* pinned = std::getenv(variable.c_str());
    const std::string kept = pinned != nullptr ? pinned : "";
    constexpr std::string_view text =
        "An interval model means a particular foundational approach to interval arithmetic, in "
        "the sense of a Level 1 abstract data type of entities called intervals.";
    ::setenv(variable.c_str(), std::string(kHyphenationFolder).c_str(), 1);
    const Hyphenator* english = hyphenator_for(text);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->break_points("foundational"), (Breaks{4, 6}));  // foun-da-tional
    EXPECT_FALSE(english->break_points("specification").empty());
    ::setenv(variable.c_str(), "/nonexistent/hyphen", 1);
    EXPECT_EQ(hyphenator_for(text), nullptr);
    if (pinned != nullptr)
        ::setenv(variable.c_str(), kept.c_str(), 1);
    else
        ::unsetenv(variable.c_str());
}

}  // namespace
}  // namespace folionix::spelling
