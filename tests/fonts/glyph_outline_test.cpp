/*
 * Checks glyph outlines from single letters up to a whole typed signature. glyph_outline traces
 * one character of a program in em units, text_outlines sets such outlines side by side on a
 * baseline, and typed_signature_outlines does this for a signature text. The fallback faces for
 * Arabic, Hebrew and Thai are asked by script instead of by program. What is built in decides
 * which tests run: some need the faces, one needs their absence, and others take the corpus
 * programs.
 */
#include "fonts/glyph_outline.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "cos/bulk_reading.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/font_program.hpp"
#include "fonts/signature_outlines.hpp"
#include "fonts/text_shaping.hpp"
#include "corpus_programs.hpp"

namespace folionix::fonts {
namespace {

TEST(GlyphOutline, LettersOfEmbeddedPrograms) {
    const auto programs = corpus_programs();
    if (programs.empty()) GTEST_SKIP() << "no corpus programs";
    std::size_t traced = 0;
    for (const cos::Bytes& program : programs) {
        for (char32_t c : {U'A', U'O', U'a', U'e', U'o'}) {
            const auto outline = glyph_outline(program, c);
            // A mapped letter may still be refused as too complex, which counts as present here.
            // Any other refusal has to mean that the program doesn't map the letter. The cast to
            // char is enough because the letters tried are ASCII.
            EXPECT_EQ(outline.has_value() || outline.error() == OutlineRefusal::TooComplex,
                      font_maps_text(program, std::string(1, static_cast<char>(c))))
                << static_cast<char>(c);
            if (!outline) continue;
            ++traced;
            // In em units a letter's advance is a small number; a value left in font units, such
            // as 1200, would break the upper bound.
            EXPECT_GT(outline->advance, 0.0);
            EXPECT_LE(outline->advance, 2.0);
            ASSERT_FALSE(outline->contours.empty());
            EXPECT_LT(outline->xmin, outline->xmax);
            EXPECT_LT(outline->ymin, outline->ymax);
            EXPECT_LT(outline->ymax, 2.0);  // in em, not font units
            // The bounds must hold for all points of the contours, as a caller may size its
            // drawing area by them.
            for (const auto& contour : outline->contours) {
                for (const OutlinePoint& p : contour) {
                    EXPECT_TRUE(p.x >= outline->xmin && p.x <= outline->xmax);
                    EXPECT_TRUE(p.y >= outline->ymin && p.y <= outline->ymax);
                }
            }
            // An O has an outer ring and an inner one; a single contour would mean that the hole
            // was lost.
            if (c == U'O') { EXPECT_GE(outline->contours.size(), 2u); }
        }
        EXPECT_EQ(glyph_outline(program, 0x10FFFD).error(), OutlineRefusal::NoGlyph);
    }
    EXPECT_GT(traced, 0u);
}

TEST(GlyphOutline, RefusesProgramsWithoutAFontTag) {
    EXPECT_EQ(glyph_outline(cos::Bytes{}, U'A').error(), OutlineRefusal::NoGlyph);
    // Twelve bytes are long enough for a font header, so here it is the zero tag that is refused.
    EXPECT_EQ(glyph_outline(cos::Bytes(12, 0), U'A').error(), OutlineRefusal::NoGlyph);
    // The tag is a good one, but the data ends before the table count.
    EXPECT_EQ(glyph_outline(cos::Bytes{'O', 'T', 'T', 'O'}, U'A').error(), OutlineRefusal::NoGlyph);
}

TEST(FallbackFaces, AbsentFacesAnswerNotBuiltIn) {
    if (!BUILTIN_FONTS.empty()) GTEST_SKIP() << "faces are built in";
    for (auto script : {FallbackScript::Arabic, FallbackScript::Hebrew, FallbackScript::Thai}) {
        EXPECT_EQ(fallback_glyph_outline(script, 1).error(), FallbackFailure::NotBuiltIn);
    }
    EXPECT_FALSE(arabic_fallback_has_char(0x0627));
    EXPECT_FALSE(hebrew_fallback_has_char(0x05D0));
    EXPECT_FALSE(thai_fallback_has_char(0x0E01));
    EXPECT_EQ(shape_fallback_text("\u0E01", FallbackScript::Thai, false).error(),
              FallbackFailure::NotBuiltIn);
    // A signature without a typeface comes back empty with no advance, where the fallback calls
    // above return an error.
    const SignatureOutlines none = typed_signature_outlines("Jane Doe");
    EXPECT_TRUE(none.outlines.empty());
    EXPECT_EQ(none.advance, 0.0);
}

TEST(FallbackFaces, SharedFaceServesConcurrentCallers) {
    if (BUILTIN_FONTS.empty()) GTEST_SKIP() << "faces are not built in";
    // Every thread must see the same answers from the one face opened on first use.
    const auto expected = fallback_glyph_outline(FallbackScript::Hebrew, 5);
    ASSERT_TRUE(expected);
    // Threads count their mismatches here and the test checks the sum once at the end: 8 threads
    // with 50 rounds make 400 rounds.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const auto outline = fallback_glyph_outline(FallbackScript::Hebrew, 5);
                if (!outline || outline->contours.size() != expected->contours.size()) ++wrong;
                // The second character is 0x10041, whose low 16 bits are those of "A". A lookup
                // that cut the code point to 16 bits would answer for "A" instead.
                if (!hebrew_fallback_has_char(0x05D0) || hebrew_fallback_has_char(0x0041 + 0x10000))
                    ++wrong;
            }
        });
    }
    // All threads must be joined before the count is read, and before the variables they hold by
    // reference go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(SignatureOutlines, LaysGlyphsAlongTheBaseline) {
    for (const cos::Bytes& program : corpus_programs()) {
        // Two letters with contours that this (subset) program has.
        std::string pair;
        for (char c : std::string_view("AOaeorstnTHE")) {
            const auto g = glyph_outline(program, static_cast<char32_t>(c));
            // Takes two different letters, so that a mix-up of first and second glyph shows in the
            // comparisons below.
            if (g && !g->contours.empty() && pair.find(c) == std::string::npos) pair += c;
            if (pair.size() == 2) break;
        }
        if (pair.size() < 2) continue;
        const auto first = glyph_outline(program, static_cast<char32_t>(pair[0]));
        const auto second = glyph_outline(program, static_cast<char32_t>(pair[1]));
        const SignatureOutlines line = text_outlines(program, pair);
        EXPECT_DOUBLE_EQ(line.advance, first->advance + second->advance);
        // An ASSERT, because the index just below relies on it. If the first letter has 2 contours
        // and the second 1, outlines[2] is where the second letter starts.
        ASSERT_EQ(line.outlines.size(), first->contours.size() + second->contours.size());
        // The second glyph's contours follow the first's, moved right by its advance.
        const OutlinePoint moved = line.outlines[first->contours.size()].front();
        // With an advance of 0.7 for the first letter, a point at x = 0.1 in the second lies at
        // 0.8 in the line; y is unchanged.
        EXPECT_DOUBLE_EQ(moved.x, second->contours.front().front().x + first->advance);
        EXPECT_DOUBLE_EQ(moved.y, second->contours.front().front().y);
        EXPECT_GT(line.ascent, 0.0);
        EXPECT_LT(line.descent, 0.0);
        // A text of 257 characters gives no outlines at all, rather than a shortened line.
        EXPECT_TRUE(text_outlines(program, std::string(257, pair[0])).outlines.empty());
        // One fitting program is enough. The skip after the loop is reached when none has two of
        // the letters.
        return;
    }
    GTEST_SKIP() << "no corpus program with two letters";
}

TEST(SignatureOutlines, EmptyAndOverlongTextsGiveNothing) {
    // Empty and overlong texts give the same empty result with or without a built-in typeface, so
    // this test needs no skip.
    for (const std::string& text : {std::string(), std::string(257, 'a'),
                                    std::string(300, 'x')}) {
        const SignatureOutlines result = typed_signature_outlines(text);
        EXPECT_TRUE(result.outlines.empty());
        EXPECT_EQ(result.advance, 0.0);
        EXPECT_EQ(result.ascent, 0.0);
        EXPECT_EQ(result.descent, 0.0);
    }
}

// The characters the typed signature would leave out are named before it is made: the first
// the face lacks, spaces of any kind aside.
TEST(SignatureOutlines, FirstCharacterTheFaceLacks) {
    // A plain "a" serves as the probe: no outlines for it means there is no typeface to ask about.
    if (typed_signature_outlines("a").outlines.empty()) GTEST_SKIP() << "no signature typeface";
    // The answer is a whole code point and not a byte: the last text gives 0x4E2D, which takes
    // three bytes in UTF-8. No value means that nothing would be left out, as for the empty text.
    const struct {
        const char* text;
        std::optional<char32_t> lacking;
    } cases[] = {
        {"mara Lee", std::nullopt},
        {"mara\u00a0Lee\u3000Jo", std::nullopt},
        {"", std::nullopt},
        {"mara \u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0.", 0x0393},
        {"\u0416\u0443\u043a", 0x0416},
        {"Mix \u4e2d", 0x4E2D},
    };
    for (const auto& c : cases) EXPECT_EQ(first_unsigned_char(c.text), c.lacking) << c.text;
}

}  // namespace
}  // namespace folionix::fonts
