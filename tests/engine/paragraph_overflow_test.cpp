// Whether typed text would run into the text below, asked before the paragraph is committed:
// for paragraphs the retyping plans and for those it can't (an italic span, a footnote mark),
// whose edit is tried on a copy, or measured by the commit the window already made on one.
#include <gtest/gtest.h>

#include "engine/session/edit_previews.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/paragraph_source.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"

namespace folionix::engine {
namespace {

std::optional<std::uint64_t> paragraph_starting(const OpenDocument& doc, std::string_view start) {
    for (std::uint64_t i = 0;; ++i) {
        const auto source = paragraph_source(doc, 0, i);
        if (!source) return std::nullopt;
        if (source->block.text.starts_with(start)) return i;
    }
}

// Two justified paragraphs with no space between them, the first with an italic span and a
// footnote mark: a line more runs into the second; a shorter word, or a line more for the
// second with the footnote far below, does not. Nor does a shorter word in a pdfTeX
// paper's paragraph of italic words, whose rewrite restates text further down the page. A
// Chinese paragraph is told alike.
TEST(ParagraphOverflow, ALineMoreIntoTheTextBelowIsNoticed) {
    struct Case {
        const char* path;
        const char* paragraph;
        const char* old_part;
        const char* new_part;
        bool overflows;
    };
    const char* note = "tests/data/paragraphs/libreoffice-library-note.pdf";
    const Case cases[] = {
        {note, "The municipal", "renovation,", "renovation and a new roof,", true},
        {note, "The municipal", "renovation,", "work,", false},
        {note, "Volunteers", "collection,", "collection of the valley,", false},
        {"tests/data/producers/caret/tex-two-column.pdf", "Small machines", "approach", "stone",
         false},
        // A browser page's paragraph of link spans that a long insert makes a line longer, with
        // the next paragraph right below it.
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", "railway",
         "old, much loved and very famous railway", true},
        {"tests/data/paragraphs/chromium-picture-beside.pdf", "The walk starts", "railway",
         "rail", false},
        // A Latin word typed into a Chinese paragraph, set again by characters from the edited
        // line: one that carries its last character onto a line more, over the next paragraph,
        // and one the lines take.
        {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", "家谱", "家谱 Zebra", true},
        {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", "家谱", "家谱OK", false},
        // Ideographs alike: three more take "代。" onto a line more (a closing mark never starts
        // a line), two the last line takes; a replacement across a line end that shortens it.
        {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", "家谱", "家谱宗祠堂", true},
        {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", "家谱", "家谱宗祠", false},
        {"tests/data/paragraphs/libreoffice-chinese.pdf", "村子坐落", "又走访了几位", "又拜访了几",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.old_part + " -> " + c.new_part);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("paper.pdf", std::nullopt, testing::read_file(c.path));
        ASSERT_TRUE(id);
        const OpenDocument* doc = engine.find(*id);
        ASSERT_TRUE(doc);
        const auto block = paragraph_starting(*doc, c.paragraph);
        ASSERT_TRUE(block);
        std::string text = paragraph_source(*doc, 0, *block)->block.text;
        const std::size_t at = text.find(c.old_part);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view(c.old_part).size(), c.new_part);
        EXPECT_EQ(paragraph_text_overflows(*doc, 0, *block, text), c.overflows);
        // The commit the window makes on a copy while the user types measures it alike, which
        // spares the check its own edit.
        const auto source = paragraph_source(*doc, 0, *block);
        const auto committed = committed_paragraph_lines(
            doc->document->fork().document, {{}, text, 0, *block}, source->block, source->runs);
        ASSERT_TRUE(committed);
        EXPECT_EQ(committed->runs_into_text_below, c.overflows);
    }
}

}  // namespace
}  // namespace folionix::engine
