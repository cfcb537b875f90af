#include "edit/text/retype_flow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folionix::edit::retyping {
namespace {

// A line of a justified paragraph, drawn by one run from x 72 to the edge at 500.
TextRun edge_to_edge_run(double baseline) {
    TextRun run;
    run.text = "x";
    run.font_size = 10;
    run.state.font_size = 10;
    run.origin = {72, baseline};
    run.line_extent = {72, baseline - 2, 500, baseline + 8};
    return run;
}

NewRetypeLine words_of(std::vector<std::string> words) {
    NewRetypeLine line;
    for (std::string& word : words) line.push_back(std::move(word), 0);
    return line;
}

// A line left loose takes words up from the one below it; a line below without words (what a
// caller may hand over) gives none, rather than counting its words down past zero.
TEST(WordFlow, ALineBelowWithoutWordsGivesNoneUp) {
    cos::Document document;
    const std::vector<TextRun> runs{edge_to_edge_run(700), edge_to_edge_run(688),
                                    edge_to_edge_run(676)};
    const TextBlock block;
    RetypeContext c{document, runs, block, {}, {}, {}, {}, kDefaultSpaceAdvance, {}, 1, {}, {},
                    {},       {},   {}};
    for (const TextRun& run : runs) {
        OldRetypeLine line;
        line.run = &run;
        line.last = &run;
        line.text = run.text;
        c.lines.push_back(line);
    }
    ParagraphEdges edges;
    edges.right = 500;
    edges.justified = true;
    JustifiedGaps gaps;
    gaps.loosest = 3;
    gaps.tightest = 2;
    gaps.old_gaps.assign(c.lines.size(), 0);
    // One word alone on the edited line is as loose as a line gets.
    const std::vector<NewRetypeLine> words{words_of({"a"}), words_of({}), words_of({"c"})};

    const auto flowed = flow_words(c, 0, edges, words, gaps, 72, {});
    ASSERT_TRUE(flowed);
    ASSERT_EQ(flowed->laid.size(), 1u);
    EXPECT_EQ(flowed->laid[0].words, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(flowed->dropped_last);
}

// A line the edit left without words takes the next word up as it stands, though that word
// continues a hyphenated one: there is no half on the line to join it to.
TEST(WordFlow, ALineWithoutWordsTakesAJoinedWordWhole) {
    cos::Document document;
    const std::vector<TextRun> runs{edge_to_edge_run(700), edge_to_edge_run(688),
                                    edge_to_edge_run(676)};
    const TextBlock block;
    RetypeContext c{document, runs, block, {}, {}, {}, {}, kDefaultSpaceAdvance, {}, 1, {}, {},
                    {},       {},   {}};
    for (const TextRun& run : runs) {
        OldRetypeLine line;
        line.run = &run;
        line.last = &run;
        line.text = run.text;
        c.lines.push_back(line);
    }
    ParagraphEdges edges;
    edges.right = 500;
    edges.justified = true;
    JustifiedGaps gaps;
    gaps.loosest = 3;
    gaps.tightest = 2;
    gaps.old_gaps.assign(c.lines.size(), 0);
    NewRetypeLine below = words_of({"ple", "b"});
    below.glued_first = true;
    const std::vector<NewRetypeLine> words{words_of({}), below, words_of({"c"})};

    const auto flowed = flow_words(c, 0, edges, words, gaps, 72, {});
    ASSERT_TRUE(flowed);
    ASSERT_FALSE(flowed->laid.empty());
    EXPECT_EQ(flowed->laid[0].words, (std::vector<std::string>{"ple"}));
}

}  // namespace
}  // namespace folionix::edit::retyping
