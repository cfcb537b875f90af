/*
 * Checks how a font's name leads to a face that can stand in for it. font_name_key reduces a name
 * to bare lower-case letters, standard14_by_name sorts names into numbered classes of the standard
 * 14 fonts, and choose_substitute combines the name with the character collection and the
 * descriptor flags. The tables fix which rule wins when several apply. The last test covers a
 * build with no faces compiled in.
 */
#include "fonts/font_name.hpp"

#include <gtest/gtest.h>

#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {
namespace {

TEST(FontNameKey, SubsetTagLettersAndFolding) {
    // The tag of six capitals and the plus sign go, then the hyphen, and the rest is lower-cased.
    // The next line shows that a comma is dropped likewise and that the tag's letters don't
    // matter.
    EXPECT_EQ(font_name_key("ABCDEF+Arial-BoldMT"), "arialboldmt");
    EXPECT_EQ(font_name_key("ABCDEF+Arial-BoldMT"), font_name_key("QWERTY+Arial,BoldMT"));
    EXPECT_EQ(font_name_key("Times New Roman"), "timesnewroman");
    EXPECT_EQ(font_name_key("Abc+Foo"), "abcfoo");  // not a subset tag
    // Accented letters fold to their base letters and the sharp s to "ss". The literal is split
    // before the last "e" because a hex escape takes in every hex digit that follows it.
    EXPECT_EQ(font_name_key("Caf\xC3\xA9 \xC3\x98resund Stra\xC3\x9F" "e"), "cafeoresundstrasse");
    EXPECT_EQ(font_name_key(""), "");
}

TEST(Standard14ByName, ClassesAndHints) {
    struct Case {
        std::string_view name;
        std::optional<Standard14Class> expected;
    };
    // The numbers are a family's base plus 1 for bold and 2 for italic: sans 0, serif 4,
    // monospaced 8. Arial-BoldItalicMT gives 0 + 1 + 2 = 3 and LiberationSerif-Bold 4 + 1 = 5. The
    // flag is true when the name holds a known family, and false when just a hint such as Mono or
    // Serif decided. Times wins over Arial, and "Sans Serif" isn't taken for serif.
    const Case cases[] = {
        {"Helvetica", Standard14Class{0, true}},
        {"ABCDEF+Arial-BoldMT", Standard14Class{1, true}},
        {"Arial-BoldItalicMT", Standard14Class{3, true}},
        {"TimesNewRomanPS-ItalicMT", Standard14Class{6, true}},
        {"Courier-Oblique", Standard14Class{10, true}},
        {"DejaVuSansMono-Bold", Standard14Class{9, false}},
        {"LiberationSerif-Bold", Standard14Class{5, false}},
        {"Symbol", Standard14Class{12, true}},
        {"ZapfDingbats", Standard14Class{13, true}},
        {"Wingdings-Dingbats", Standard14Class{13, true}},
        {"Times-Arial", Standard14Class{4, true}},
        {"Microsoft Sans Serif", Standard14Class{0, false}},
        {"ArialSansSerif", Standard14Class{0, true}},
        {"Garamond", std::nullopt},
        {"X+Y+Courier", Standard14Class{8, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standard14_by_name(c.name), c.expected) << c.name;
    }
}

TEST(ChooseSubstitute, Rules) {
    using Face = decltype(SubstituteChoice::face);
    EXPECT_EQ(choose_substitute("Helvetica", std::nullopt, 0, true), SubstituteChoice{});
    EXPECT_EQ(choose_substitute("Arial,Bold", std::nullopt, 0, false),
              (SubstituteChoice{Face{1}, 1}));
    EXPECT_EQ(choose_substitute("NotoSerif", std::nullopt, 0, false),
              (SubstituteChoice{Face{4}, 2}));
    // With the Japan1 collection no face is named, even though the serif flag is set; with
    // Identity, two lines on, the same name and flags give the serif face 4.
    EXPECT_EQ(choose_substitute("MSMincho", std::string_view("Japan1"), 2, false),
              (SubstituteChoice{Face{}, 5}));
    EXPECT_EQ(choose_substitute("MSMincho", std::string_view("Identity"), 2, false),
              (SubstituteChoice{Face{4}, 6}));
    // Garamond matches no class, so the descriptor flags choose: 1 is fixed pitch and 64 italic,
    // giving 8 + 2 = 10.
    EXPECT_EQ(choose_substitute("Garamond", std::nullopt, 1 | 64, false),
              (SubstituteChoice{Face{10}, 6}));
    // Serif (2), italic (64) and force bold (262144) give 4 + 2 + 1 = 7.
    EXPECT_EQ(choose_substitute("Garamond", std::nullopt, 2 | 64 | 262144, false),
              (SubstituteChoice{Face{7}, 6}));
    EXPECT_EQ(choose_substitute("Garamond", std::nullopt, 0, false),
              (SubstituteChoice{Face{0}, 6}));
}

TEST(BuiltinFonts, EmptyTableGivesEmptyLists) {
    // This build compiles no faces in; the lists must then be empty rather than fail.
    if (!BUILTIN_FONTS.empty()) {
        GTEST_SKIP() << "faces are built in";
    }
    EXPECT_TRUE(japanese_faces().empty());
    EXPECT_TRUE(empty_list().empty());
    // A lookup by name has nothing to search here and must answer with an empty list.
    EXPECT_TRUE(matching_fonts("IPAexGothic").empty());
}

}  // namespace
}  // namespace folionix::fonts
