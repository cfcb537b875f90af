// With the faces compiled in (a build that names FOLIONIX_FONTS_DIR), the lists, fallbacks and
// the signature typeface use them; without them these tests are skipped.

#include <gtest/gtest.h>

#include "fonts/builtin_fonts.hpp"
#include "fonts/font_name.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/name_table.hpp"
#include "fonts/signature_outlines.hpp"
#include "fonts/text_shaping.hpp"

namespace folionix::fonts {
namespace {

// Fixture that makes its tests depend on compiled-in faces: a skip raised in SetUp keeps the test
// body from running, so the bodies may take BUILTIN_FONTS to be non-empty.
class BuiltinFaces : public ::testing::Test {
protected:
    void SetUp() override {
        if (BUILTIN_FONTS.empty()) GTEST_SKIP() << "no faces built in";
    }
};

TEST_F(BuiltinFaces, EveryFaceIsAUsableProgramWithItsLicence) {
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        EXPECT_TRUE(check_font_program(font.data)) << font.family;
        EXPECT_FALSE(font.licence.empty()) << font.family;
        const auto names = family_name(font.data);
        ASSERT_TRUE(names) << font.family;
        // Both names go through font_name_key, so the listed family and the font's own name table
        // have to agree only as far as that key does.
        EXPECT_EQ(font_name_key(names->family), font_name_key(font.family));
    }
}

TEST_F(BuiltinFaces, JapaneseListsAndMatching) {
    const auto faces = japanese_faces();
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front().style, "Regular");
    EXPECT_EQ(empty_list().size(), 1u);
    // The six capitals and plus sign are a PDF subset tag, which matching has to ignore.
    const auto found = matching_fonts("ABCDEF+IPAexGothic");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().family, "IPAexGothic");
    EXPECT_EQ(matching_fonts("Noto Sans Arabic Regular").size(), 1u);
    // The name carries no style, yet the chosen face must come back as Regular.
    const SubstituteChoice choice = choose_substitute("IPAexGothic", std::nullopt, 0, false);
    EXPECT_EQ(choice.reason, 3);
    EXPECT_EQ(std::get<InstalledFace>(choice.face), (InstalledFace{"IPAexGothic", "Regular"}));
}

TEST_F(BuiltinFaces, FallbacksAndSignature) {
    EXPECT_TRUE(arabic_fallback_has_char(0x0627));
    EXPECT_TRUE(hebrew_fallback_has_char(0x05D0));
    EXPECT_TRUE(shape_fallback_text("\u0E01", FallbackScript::Thai, false).has_value());
    EXPECT_TRUE(thai_fallback_has_char(0x0E01));
    EXPECT_FALSE(thai_fallback_has_char(0x0E3B));  // unassigned: the face has no glyph
    // A Thai letter must be missing here, which shows that the lookup does not reach into another
    // script's face.
    EXPECT_FALSE(hebrew_fallback_has_char(0x0E01));
    const auto outline = fallback_glyph_outline(FallbackScript::Arabic, 3);
    ASSERT_TRUE(outline);
    // Zero is allowed, since a glyph may have no advance.
    EXPECT_GE(outline->advance, 0.0);
    // 0xFFFFFF is beyond the 16-bit glyph numbers of a font, so this has to fail rather than
    // return an outline.
    EXPECT_EQ(fallback_glyph_outline(FallbackScript::Thai, 0xFFFFFF).error(),
              FallbackFailure::CannotShow);

    const SignatureOutlines signature = typed_signature_outlines("Jane Doe");
    EXPECT_FALSE(signature.outlines.empty());
    EXPECT_GT(signature.advance, 1.0);
    EXPECT_GT(signature.ascent, 0.0);
    // Descent is signed: below the baseline is negative. These checks set bounds, not exact
    // figures.
    EXPECT_LT(signature.descent, 0.0);
}

}  // namespace
}  // namespace folionix::fonts
