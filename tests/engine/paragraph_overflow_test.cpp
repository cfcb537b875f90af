// Whether typed text would run into the text below, asked before the paragraph is committed:
// for paragraphs the retyping plans and for those it can't (an italic span, a footnote mark),
// whose edit is tried on a copy, or measured by the commit the window already made on one.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/session/edit_previews.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/paragraph_source.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"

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

// Six lines of Helvetica at the top of a Letter page, and nothing below them but the page's
// bottom edge.
cos::SharedBuffer six_lines_at_the_top() {
    testing::FixtureSpec spec;
    spec.helvetica = true;
    spec.content =
        "BT /F1 12 Tf 14 TL 72 740 Td "
        "(The harbour master keeps a ledger of every ship that enters the port,) Tj T* "
        "(with its name, its flag, the hour of its arrival and the berth it takes.) Tj T* "
        "(Each evening the ledger is copied by hand into the town's own register,) Tj T* "
        "(and once a month the register is read aloud in the square for anyone) Tj T* "
        "(who cares to listen, which in winter is almost nobody at all, though) Tj T* "
        "(the reading goes on regardless, because the rule says it must.) Tj ET";
    return testing::build_fixture(spec);
}

// The paragraph's text with words of `pasted` characters in all added at its end.
std::string with_pasted(std::string text, std::size_t pasted) {
    const std::size_t end = text.size() + pasted;
    const char* words[] = {"anchor", "tide", "lighthouse", "rope", "gull", "quay"};
    for (std::size_t i = 0; text.size() < end; ++i) text.append(" ").append(words[i % std::size(words)]);
    return text;
}

// Text pasted at the paragraph's end: a few hundred characters stay on the page; thousands run
// past its bottom edge, which the question tells as it tells the text below. Each line breaks
// where its words reach the right margin: measured again for every word it gives down, a
// pasted line of 20,000 characters took minutes and the paragraph could not be committed.
TEST(ParagraphOverflow, TextPastThePageBottomIsPlannedAndNoticed) {
    struct Case {
        std::size_t pasted;
        bool overflows;
    };
    for (const Case c : {Case{600, false}, Case{6000, true}, Case{20000, true}}) {
        SCOPED_TRACE(c.pasted);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("page.pdf", std::nullopt, six_lines_at_the_top());
        ASSERT_TRUE(id);
        const OpenDocument* doc = engine.find(*id);
        ASSERT_TRUE(doc);
        const auto source = paragraph_source(*doc, 0, 0);
        ASSERT_TRUE(source);
        const std::string text = with_pasted(source->block.text, c.pasted);
        const auto started = std::chrono::steady_clock::now();
        const auto plan = paragraph_retype_plan(*doc, 0, 0, text);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(plan);
        EXPECT_LT(seconds, 20.0);
        EXPECT_EQ(plan->overflows(), c.overflows);
        EXPECT_EQ(plan->room_bottom, 0.0);  // the page's bottom edge
        // Every word is on a line: none dropped.
        std::size_t letters = 0;
        for (const edit::PlannedLine& line : plan->lines) letters += line.text.size() + 1;
        EXPECT_EQ(letters, text.size() + 1);
        EXPECT_EQ(paragraph_text_overflows(*doc, 0, 0, text), c.overflows);
    }
}

// The commit the window makes on a copy (which tells for a paragraph the retyping can't plan)
// counts the page's bottom edge as it counts the text below: else lines set off the page were
// taken as fitting.
TEST(ParagraphOverflow, TheCommitOnACopyPastThePageBottomIsNoticed) {
    for (const auto& [pasted, overflows] : {std::pair{std::size_t{300}, false}, {6000, true}}) {
        SCOPED_TRACE(pasted);
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("page.pdf", std::nullopt, six_lines_at_the_top());
        ASSERT_TRUE(id);
        const OpenDocument* doc = engine.find(*id);
        ASSERT_TRUE(doc);
        const auto source = paragraph_source(*doc, 0, 0);
        ASSERT_TRUE(source);
        const std::string text = with_pasted(source->block.text, pasted);
        const auto committed = committed_paragraph_lines(
            doc->document->fork().document, {{}, text, 0, 0}, source->block, source->runs);
        ASSERT_TRUE(committed);
        EXPECT_EQ(committed->runs_into_text_below, overflows);
    }
}

}  // namespace
}  // namespace folionix::engine
