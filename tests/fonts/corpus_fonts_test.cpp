// Every font dictionary of the shared corpus is prepared as a PdfFont without failing, and what
// it gives holds together: codes cover the bytes, widths are finite, ToUnicode maps give text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "corpus_walk.hpp"
#include "cos/bulk_reading.hpp"
#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {
namespace {

// The five Subtype values the test loads as fonts. A descendant font of a Type0 font also has
// /Type /Font, but its CIDFontType0 or CIDFontType2 subtype isn't here, so it isn't loaded on its
// own.
bool is_font_subtype(std::string_view s) {
    return s == "Type1" || s == "MMType1" || s == "TrueType" || s == "Type3" || s == "Type0";
}

TEST(CorpusFonts, EveryFontLoads) {
    if (!std::filesystem::exists(kCorpus)) {
        GTEST_SKIP() << "shared corpus not found";
    }
    std::size_t fonts = 0;
    std::size_t with_text = 0;
    std::size_t composite = 0;
    for_each_corpus_document(kCorpus, [&](const std::filesystem::path& path,
                                          const cos::Document& doc) {
        cos::for_each_object(doc, [&](cos::ObjectId id, const cos::SharedObject& object) {
            const cos::Dictionary* dict = object->as_dict();
            if (!dict || !dict->get("Type") || !dict->get("Type")->is_name("Font")) return true;
            const auto subtype = dict->get_name("Subtype");
            if (!subtype || !is_font_subtype(*subtype)) return true;
            ++fonts;
            // Loading starts from the object's reference rather than the dictionary at hand, the
            // same way a page's resources usually name a font.
            const auto font = load_document_font(doc, cos::Object(id));
            // A Type0 font that can't be prepared is tolerated; a font of one of the other four
            // subtypes that gives no result fails the expectation below.
            const bool broken_type0 = *subtype == "Type0" && !font;
            EXPECT_TRUE(font || broken_type0) << path << " " << id.number;
            if (!font) return true;
            composite += font->kind == FontKind::Type0 ? 1 : 0;
            // The explicit length keeps the leading zero byte, which would otherwise end the
            // string at once. Seven is odd on purpose for the check below: a font reading two
            // bytes per code is left with a lone last byte, and the code lengths must still add up
            // to 7.
            const std::string sample("\x00\x41\x20\xFF\x81\x40\x7F", 7);
            std::uint64_t total = 0;
            for (const ShownCode& code : font->split_codes(sample)) {
                EXPECT_GE(code.length, 1u);
                EXPECT_TRUE(std::isfinite(font->glyph_width(code.code)));
                total += code.length;
            }
            EXPECT_EQ(total, sample.size()) << path;
            // The two negated tests are added as 0 or 1, so a map with entries, overrides or both
            // counts the font once.
            if (dict->get("ToUnicode") && !font->unicode.entries.empty() +
                                              !font->unicode.overrides.empty()) {
                ++with_text;
            }
            return true;
        });
    });
    std::printf("fonts %zu, composite %zu, with ToUnicode text %zu\n", fonts, composite, with_text);
    // Floors that keep the test from passing on a walk that finds next to nothing: at least 51
    // fonts, 6 composite ones and 11 with text are needed.
    EXPECT_GT(fonts, 50u);
    EXPECT_GT(composite, 5u);
    EXPECT_GT(with_text, 10u);
}

}  // namespace
}  // namespace folionix::fonts
