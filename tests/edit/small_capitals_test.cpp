#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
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

// The words both pages hold before and after the one place their texts part, each with its width
// on the old page and on the new: (text, old, new, row top on the new page).
struct KeptWidth {
    std::string text;
    double before = 0;
    double after = 0;
    double top = 0;
};

std::vector<KeptWidth> untouched_widths(const std::vector<testing::PlacedWord>& old_words,
                                        const std::vector<testing::PlacedWord>& new_words) {
    const auto width = [](const testing::PlacedWord& w) { return w.box[2] - w.box[0]; };
    std::vector<KeptWidth> out;
    std::size_t head = 0;
    while (head < old_words.size() && head < new_words.size() &&
           old_words[head].text == new_words[head].text) {
        out.push_back({old_words[head].text, width(old_words[head]), width(new_words[head]),
                       new_words[head].box[1]});
        ++head;
    }
    for (std::size_t tail = 1; tail + head <= std::min(old_words.size(), new_words.size()); ++tail) {
        const auto& a = old_words[old_words.size() - tail];
        const auto& b = new_words[new_words.size() - tail];
        if (a.text != b.text) break;
        out.push_back({a.text, width(a), width(b), b.box[1]});
    }
    return out;
}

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
        EXPECT_NE(testing::document_text(new_file).find(c.typed), std::string::npos);
        // Read from outside: every word the edit left stands as wide as it stood, "Caslon" too,
        // whose small capitals the browser set 0.28 units further apart than the subset's
        // widths (in the ordinary lower case it is an eighth narrower), and the words of the
        // edited row with a kern of the page's inside ("r," in "lower,").
        const std::vector<testing::PlacedWord> new_words = testing::placed_words(new_file);
        const std::string word = c.typed.substr(c.typed.find_first_not_of(' '));
        const auto typed = std::ranges::find_if(new_words, [&](const testing::PlacedWord& w) {
            return w.text.find(word) != std::string::npos;
        });
        ASSERT_NE(typed, new_words.end());
        bool caslon = false;
        bool edited_row = false;
        for (const KeptWidth& w : untouched_widths(testing::placed_words(old_file), new_words)) {
            caslon = caslon || w.text == "Caslon";
            edited_row = edited_row || std::abs(w.top - typed->box[1]) < 1;
            EXPECT_NEAR(w.after, w.before, 0.1) << w.text;
        }
        EXPECT_TRUE(caslon);
        EXPECT_TRUE(edited_row);
        // Nothing outside the paragraph is drawn anew.
        const std::vector<Box> boxes{page.blocks[*index].bounds};
        const auto old_pages = testing::poppler_and_mupdf(old_file);
        const auto new_pages = testing::poppler_and_mupdf(new_file);
        for (std::size_t reader = 0; reader < 2; ++reader) {
            SCOPED_TRACE(reader == 0 ? "pdftoppm" : "mutool");
            ASSERT_GT(old_pages[reader].width, 0);
            EXPECT_EQ(testing::pixels_changed_outside(old_pages[reader], new_pages[reader], boxes), 0u);
        }
    }
}

}  // namespace
}  // namespace folionix::edit
