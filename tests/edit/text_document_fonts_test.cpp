/*
 * Adds a font file to a one-page document and reads the page's fonts back, checking that the two
 * calls agree on resource name and program. A second test feeds bytes that are no font and expects
 * errors and an unchanged document.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "corpus_tools.hpp"
#include "edit/text/document_fonts.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::TextPage;

TEST(DocumentFonts, LoadedFontFileBecomesAReusablePageFont) {
    const cos::Bytes dejavu =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (dejavu.empty())
        GTEST_SKIP() << "DejaVu Sans is missing";
    TextPage page({"BT /F1 12 Tf 72 700 Td (Words) Tj ET"});
    // Standard fonts carry no program to reuse.
    EXPECT_TRUE(document_fonts(page.doc(), 0).value().empty());

    const auto name = add_font_to_page(page.doc(), 0, dejavu);
    ASSERT_TRUE(name) << name.error().to_string();
    const auto listed = document_fonts(page.doc(), 0).value();
    // The lookup goes by the resource name the add returned, so the check doesn't depend on the
    // order of the list.
    const auto loaded = std::ranges::find_if(
        listed, [&](const DocumentFont& font) { return font.resource_name == *name; });
    ASSERT_NE(loaded, listed.end());
    EXPECT_EQ(loaded->program, dejavu);
    // A plus sign would mark a subset name, as in "ABCDEF+Name"; the whole file was embedded.
    EXPECT_EQ(loaded->name.find('+'), std::string::npos);
    // The page's earlier fonts stay.
    const cos::Dictionary page_dict = testing::dict_of(page.doc(), page.page);
    const auto fonts =
        page.doc().resolve_dict(*page.doc().resolve_dict(*page_dict.get("Resources"))->get("Font"));
    ASSERT_TRUE(fonts);
    EXPECT_TRUE(fonts->contains_key("F1"));
    EXPECT_TRUE(fonts->contains_key(*name));
}

TEST(DocumentFonts, RefusedFontFileLeavesThePageAlone) {
    TextPage page({"BT /F1 12 Tf 72 700 Td (Words) Tj ET"});
    // Comparing whole saved files also catches a leftover outside the page's own dictionary.
    const cos::Bytes before = testing::saved(page.doc());
    const cos::Bytes not_a_font{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    EXPECT_FALSE(add_font_to_page(page.doc(), 0, not_a_font));
    EXPECT_EQ(testing::saved(page.doc()), before);
    // Page index 5 is out of range, which must come back as an error.
    EXPECT_FALSE(add_font_to_page(page.doc(), 5, not_a_font));
    EXPECT_FALSE(document_fonts(page.doc(), 5));
}

}  // namespace
}  // namespace folionix::edit
