#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/kept_word_codes.hpp"
#include "edit/text/prepare_page_text.hpp"
#include "edit/text/text_block_edit.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

// A browser's page in Noto Serif with `font-variant: small-caps`: "Caslon" is drawn in the
// subset's small-capital glyphs, which its map reads as the ordinary letters.
constexpr const char* kCaslonPage = "../shared/corpus/from-users/smallcaps-chromium.pdf";
constexpr const char* kCaslonParagraph = "The type is kept";

struct CaslonPage {
    std::vector<TextRun> runs;
    std::vector<TextBlock> blocks;
};

CaslonPage read_caslon_page(cos::Document& doc) {
    EXPECT_TRUE(prepare_page_text(doc, 0));
    CaslonPage page;
    page.runs = collect_text_runs(doc, 0).value();
    page.blocks = group_text_runs(page.runs, true);
    return page;
}

std::optional<std::size_t> caslon_paragraph(const CaslonPage& page) {
    for (std::size_t i = 0; i < page.blocks.size(); ++i) {
        if (page.blocks[i].text.starts_with(kCaslonParagraph)) return i;
    }
    return std::nullopt;
}

// Whether the paragraph shows "Caslon" in codes of its own.
bool small_capitals_kept(cos::Document& doc) {
    const CaslonPage page = read_caslon_page(doc);
    const auto index = caslon_paragraph(page);
    if (!index) return false;
    for (const auto& [font, words] : paragraph_kept_codes(doc, 0, page.runs, page.blocks[*index])) {
        if (words.contains("Caslon")) return true;
    }
    return false;
}

double word_width(const std::vector<testing::PlacedWord>& words, std::string_view text) {
    const auto found = std::ranges::find(words, text, &testing::PlacedWord::text);
    return found == words.end() ? -1 : found->box[2] - found->box[0];
}

// Lines set again keep the glyphs their words were shown in, whether the edit is on the line or
// pushes its words on from the line above.
TEST(SmallCapitals, ALineSetAgainKeepsItsWordsSmallCapitalGlyphs) {
    const cos::Bytes bytes = folionix::testing::read_file_bytes(kCaslonPage);
    if (bytes.empty()) GTEST_SKIP() << "the shared corpus is missing";
    struct Case {
        const char* name;
        std::string after;   // where the edit goes
        std::string taken;   // the text it takes away
        std::string typed;
    };
    const Case cases[] = {
        {"replace on the line", "the ", "oldest", "first"},
        {"insert on the line above", "the small letters", "", " notably"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
        ASSERT_TRUE(doc);
        const testing::TempFile old_file(testing::saved(*doc));
        ASSERT_TRUE(small_capitals_kept(*doc));
        const CaslonPage page = read_caslon_page(*doc);
        const auto index = caslon_paragraph(page);
        ASSERT_TRUE(index);
        std::string text = page.blocks[*index].text;
        const std::size_t at = c.taken.empty() ? text.find(c.after) + c.after.size()
                                               : text.find(c.after + c.taken) + c.after.size();
        ASSERT_LT(at, text.size());
        text.replace(at, c.taken.size(), c.typed);
        ASSERT_TRUE(edit_text_block(*doc, 0, *index, text, TextBlockEdit{}));

        const testing::TempFile new_file(testing::saved(*doc));
        EXPECT_TRUE(testing::qpdf_accepts(new_file));
        EXPECT_TRUE(small_capitals_kept(*doc));
        // Read from outside: the word still reads as it did and is as wide as its small capitals
        // (within the little the producer spaced them apart beyond the font's widths; in the
        // ordinary lower case it is an eighth narrower).
        const double before = word_width(testing::placed_words(old_file), "Caslon");
        const double after = word_width(testing::placed_words(new_file), "Caslon");
        ASSERT_GT(before, 0);
        EXPECT_NEAR(after, before, 0.04 * before);
        EXPECT_NE(testing::document_text(new_file).find(c.typed), std::string::npos);
    }
}

}  // namespace
}  // namespace folionix::edit
