#include "i18n/arabic_shaping.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

std::string turned(std::string_view text) {
    std::u32string chars = decode_utf8(text);
    std::reverse(chars.begin(), chars.end());
    return encode_utf8(chars);
}

// Shaping for text in reading order, through the drawing-order entry the interface uses.
std::string shaped_in_reading_order(std::string_view text) {
    return turned(shape_arabic_for_drawing(turned(text)));
}

// Reading order in, presentation forms out: each letter takes the form its neighbours call for.
TEST(ArabicShaping, ReadingOrderForms) {
    struct Case {
        const char* name;
        std::string text;
        std::string shaped;
    };
    const Case cases[] = {
        // beh alone is isolated
        {"single letter", "\u0628", "\uFE8F"},
        // beh-beh-beh: initial, medial, final
        {"three joining letters", "\u0628\u0628\u0628", "\uFE91\uFE92\uFE90"},
        // alef joins only to the right: the beh after it starts again
        {"right-joining letter breaks the word", "\u0628\u0627\u0628",
         "\uFE91\uFE8E\uFE8F"},
        // lam followed by alef is one ligature, in its final form after a joining beh
        {"lam-alef ligature", "\u0644\u0627", "\uFEFB"},
        {"lam-alef after beh", "\u0628\u0644\u0627", "\uFE91\uFEFC"},
        // a space ends the word; Latin text is untouched
        {"two words and Latin", "\u0628\u0628 x \u0628", "\uFE91\uFE90 x \uFE8F"},
        {"no Arabic", "Report (final).pdf", "Report (final).pdf"},
        {"Hebrew is left alone", "\u05D0\u05D1", "\u05D0\u05D1"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shaped_in_reading_order(c.text), c.shaped) << c.name;
    }
}

// Drawing order is reading order turned around: the same forms come out, turned around again,
// and whatever lies between the Arabic stretches keeps its place.
TEST(ArabicShaping, DrawingOrderShapesEachStretchInReadingOrder) {
    const std::string word = "\u0628\u0644\u0627\u0628";  // beh lam alef beh
    const std::string shaped = "\uFE91\uFEFC\uFE8F";   // initial beh, final lam-alef, beh
    EXPECT_EQ(shape_arabic_for_drawing(turned(word)), turned(shaped));
    EXPECT_EQ(shape_arabic_for_drawing("12 " + turned(word) + ".pdf"),
              "12 " + turned(shaped) + ".pdf");
    // Arabic-Indic digits break joining and keep their order.
    EXPECT_EQ(shape_arabic_for_drawing("\u0661\u0662\u0628"), "\u0661\u0662\uFE8F");
}

TEST(ArabicShaping, DisplayCataloguesStoreJoinedLetters) {
    // "file" (meem lam feh) in reading order: initial meem, medial lam, final feh.
    EXPECT_EQ(shaped_in_reading_order("\u0645\u0644\u0641"), "\uFEE3\uFEE0\uFED2");
}

// Letters drawn one at a time where a layout placed them: each gets its joined form in place, the
// text's length kept, so that the forms line up with the characters they draw.
TEST(ArabicShaping, JoinedLetterFormsKeepEachCharactersPlace) {
    struct Case {
        const char* name;
        std::u32string text;
        std::u32string forms;
    };
    const Case cases[] = {
        {"initial, medial, final", U"\u0628\u0628\u0628", U"\uFE91\uFE92\uFE90"},
        {"a right-joining letter breaks the word", U"\u0628\u0627\u0628",
         U"\uFE91\uFE8E\uFE8F"},
        // Of lam-alef the alef, drawn to the left, carries the ligature; the lam draws nothing.
        {"lam-alef alone", U"\u0644\u0627", std::u32string{0, 0xFEFB}},
        {"lam-alef after beh", U"\u0628\u0644\u0627", std::u32string{0xFE91, 0, 0xFEFC}},
        // A mark between letters neither joins nor breaks them, and stays itself.
        {"a mark inside a word", U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},
        {"words apart and Latin", U"\u0628\u0628 x \u0628", U"\uFE91\uFE90 x \uFE8F"},
        {"Hebrew is left alone", U"\u05D0\u05D1", U"\u05D0\u05D1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joined_letter_forms(c.text), c.forms) << c.name;
    }
}

}  // namespace
}  // namespace folionix::i18n
