/*
 * Checks the text helpers used when a character can't be drawn or must be encoded. One group
 * covers the refusal message and the FXUndrawn entry that keeps such a character in an annotation
 * dictionary. The other covers the Unicode CMaps: recognising a form from the CMap's name,
 * encoding UTF-8 text in that form, measuring it, and spotting text that needs shaping. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "fonts/undrawn.hpp"
#include "fonts/unicode_cmap.hpp"

namespace folionix::fonts {
namespace {

TEST(UndrawableCharMessage, EscapesForDisplay) {
    const std::string tail = " in the label; only Western European characters can be written "
                             "there for now";
    EXPECT_EQ(undrawable_char_message("the label", 0x2603),
              "the standard fonts can't draw \"\xE2\x98\x83\" (U+2603)" + tail);
    EXPECT_EQ(undrawable_char_message("the label", 0x1F600),
              "the standard fonts can't draw \"\xF0\x9F\x98\x80\" (U+1F600)" + tail);
    EXPECT_EQ(undrawable_char_message("the label", U'"'),
              "the standard fonts can't draw \"\\\"\" (U+0022)" + tail);
    const std::pair<char32_t, std::string> escapes[] = {
        {0, "\\0"},  {U'\t', "\\t"}, {U'\n', "\\n"}, {U'\r', "\\r"}, {U'\'', "\\'"},
        {U'\\', "\\\\"}, {0x07, "\\u{7}"}, {0x200B, "\\u{200b}"}, {0xE000, "\\u{e000}"},
    };
    for (const auto& [c, shown] : escapes) {
        EXPECT_NE(undrawable_char_message("x", c).find("\"" + shown + "\""), std::string::npos)
            << shown;
    }
}

TEST(UndrawnMarker, ReadsSetsAndRemoves) {
    cos::Dictionary annot;
    EXPECT_EQ(undrawn_marker(annot), std::nullopt);
    annot.set("FXUndrawn", cos::Object(std::int64_t{5}));
    EXPECT_EQ(undrawn_marker(annot), std::nullopt);
    annot.set("FXUndrawn", cos::Object::string(""));
    EXPECT_EQ(undrawn_marker(annot), std::nullopt);

    set_undrawn_marker(annot, char32_t{0x20AC});
    EXPECT_EQ(undrawn_marker(annot), char32_t{0x20AC});
    EXPECT_EQ(annot.size(), 1u);  // replaced in place
    // UTF-16BE with its mark: the first character of the text.
    annot.set("FXUndrawn", cos::Object::string(std::string("\xFE\xFF\xD8\x3D\xDE\x00\x00\x41", 8)));
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the "A" after it is
    // ignored.
    EXPECT_EQ(undrawn_marker(annot), char32_t{0x1F600});

    // A repeated key must not resurface after removal.
    annot.entries().push_back({"FXUndrawn", cos::Object(cos::text_string("x"))});
    // The duplicate went in through entries() because set() replaces an existing key. Removal must
    // therefore erase both entries, or contains_key would still find one.
    set_undrawn_marker(annot, std::nullopt);
    EXPECT_FALSE(annot.contains_key("FXUndrawn"));
}

TEST(UnicodeCmap, RecognisesForms) {
    // A name needs a known form and the horizontal suffix: "-V", a name without a form and one
    // with a stray byte are all refused, while the extra "-HW" is tolerated.
    const std::pair<std::string_view, std::optional<UnicodeCmapForm>> cases[] = {
        {"UniJIS-UCS2-H", UnicodeCmapForm::Ucs2},
        {"UniGB-UTF16-H", UnicodeCmapForm::Utf16},
        {"UniKS-UTF8-H", UnicodeCmapForm::Utf8},
        {"UniCNS-UTF32-H", UnicodeCmapForm::Utf32},
        {"UniJIS-UCS2-HW-H", UnicodeCmapForm::Ucs2},
        {"UniJIS-UTF16-V", std::nullopt},
        {"UniJIS-H", std::nullopt},
        {"Identity-H", std::nullopt},
        {"UniJIS-UTF16\xFF-H", std::nullopt},
        {"-H", std::nullopt},
    };
    for (const auto& [name, form] : cases) {
        EXPECT_EQ(unicode_cmap_form(name), form) << name;
    }
}

TEST(UnicodeCmap, EncodesEachForm) {
    const std::string text = "A\t\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, tab, euro, U+1F600
    // The tab is written as a space in each form. UCS-2 has no surrogate pairs, so U+1F600 becomes
    // "?" (00 3F) here and D83D DE00 in UTF-16.
    EXPECT_EQ(encode_unicode_cmap(text, UnicodeCmapForm::Ucs2),
              std::string("\x00\x41\x00\x20\x20\xAC\x00\x3F", 8));
    EXPECT_EQ(encode_unicode_cmap(text, UnicodeCmapForm::Utf16),
              std::string("\x00\x41\x00\x20\x20\xAC\xD8\x3D\xDE\x00", 10));
    EXPECT_EQ(encode_unicode_cmap(text, UnicodeCmapForm::Utf8),
              "A \xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(encode_unicode_cmap("A\xF0\x9F\x98\x80", UnicodeCmapForm::Utf32),
              std::string("\0\0\0\x41\0\x01\xF6\x00", 8));
}

// At size 10 the kanji takes a full em, the halfwidth kana half of one, "A" 0.667 and the "?"
// 0.556.
TEST(UnicodeCmap, WidthCountsWideAndHalfwidthCharacters) {
    // Kanji, halfwidth katakana, Latin A, and a character measured as "?".
    EXPECT_DOUBLE_EQ(unicode_cmap_text_width("\xE6\xBC\xA2\xEF\xBD\xB1" "A\xE2\x98\x83", 10),
                     10 + 5 + 6.67 + 5.56);
}

// Code points decide, not appearance: a precomposed é passes as plain, but "e" followed by U+0301
// needs shaping.
TEST(NeedsShaping, Ranges) {
    EXPECT_FALSE(needs_shaping("plain Latin \xC3\xA9"));
    EXPECT_TRUE(needs_shaping("e\xCC\x81"));                  // combining acute
    EXPECT_TRUE(needs_shaping("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"));  // Arabic
    EXPECT_TRUE(needs_shaping("\xE0\xA4\xB9"));               // Devanagari
    EXPECT_TRUE(needs_shaping("a\xE2\x80\x8F"));              // RLM
    EXPECT_FALSE(needs_shaping("\xE1\x80\x80"));              // Myanmar lies outside
}

}  // namespace
}  // namespace folionix::fonts
