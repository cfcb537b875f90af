#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/text_counts.hpp"
#include "engine/text/word_boundaries.hpp"

namespace folionix::engine {
namespace {

std::string utf8(std::initializer_list<char32_t> cps) {
    std::string out;
    for (char32_t cp : cps) {
        std::uint8_t buf[4];
        std::int32_t n = 0;
        UBool error = false;
        U8_APPEND(buf, n, 4, static_cast<UChar32>(cp), error);
        (void)error;
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

// Every line of the Unicode word-break conformance file: code points separated by ÷ (break) or
// × (no break). The file is Unicode 15.0, the version of the ICU properties we read.
TEST(WordBoundaries, MatchesUnicodeConformanceFile) {
    std::ifstream in("/usr/share/unicode/auxiliary/WordBreakTest.txt");
    if (!in)
        GTEST_SKIP() << "unicode-data is not installed";
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::istringstream tokens(line);
        std::string token;
        std::string text;
        std::vector<std::size_t> expected;
        while (tokens >> token) {
            if (token == "\xC3\xB7") {
                if (!text.empty())
                    expected.push_back(text.size());
            } else if (token != "\xC3\x97") {
                text += utf8({static_cast<char32_t>(std::stoul(token, nullptr, 16))});
            }
        }
        std::vector<std::size_t> actual;
        WordSegmenter segments(text);
        std::size_t end = 0;
        for (auto s = segments.next(); !s.empty(); s = segments.next()) {
            end += s.size();
            actual.push_back(end);
        }
        EXPECT_EQ(actual, expected) << line;
        ++cases;
    }
    EXPECT_GT(cases, 1000);
}

TEST(CountText, Words) {
    struct Case {
        std::string text;
        std::uint64_t words;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {" \r\n\t ", 0},
        {"well-known", 2},
        {"End. e.g. can't", 3},
        {"3.14 and 1,000 abc123 snake_case ab:cd", 6},
        {"a.1", 2},
        {"?! -- ...", 0},
        // 日本語のテキストです。: three ideographs, one hiragana, a katakana run, two hiragana,
        // and an ideographic full stop that is no word.
        {"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002", 7},
        {"caf" + utf8({U'e', 0x301}) + " ok", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count_text(c.text).words, c.words) << c.text;
}

TEST(CountText, CharactersCountCodePointsAndOnlyWhiteSpaceIsLeftOut) {
    EXPECT_EQ(count_text(""), (TextCounts{0, 0, 0}));
    EXPECT_EQ(count_text(" \r\n"), (TextCounts{0, 3, 0}));
    // No-break and ideographic spaces are white space; the zero-width space is not.
    EXPECT_EQ(count_text(utf8({U'a', 0xA0, U'b', 0x3000, U'c', 0x200B})), (TextCounts{3, 6, 4}));
    // A combining accent and a skin-tone modifier are characters of their own; a character
    // outside the first plane is one.
    EXPECT_EQ(count_text(utf8({U'e', 0x301})), (TextCounts{1, 2, 2}));
    EXPECT_EQ(count_text(utf8({0x1F44D, 0x1F3FD})), (TextCounts{0, 2, 2}));
    EXPECT_EQ(count_text(utf8({0x20000})), (TextCounts{1, 1, 1}));
}

}  // namespace
}  // namespace folionix::engine
