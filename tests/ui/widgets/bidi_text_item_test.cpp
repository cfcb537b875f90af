/*
 * Checks how text with right-to-left words is broken into lines and shown as a widget. The
 * BidiLines test calls the line breaker directly, with a measure that counts characters, so widths
 * in its table are character counts. The BidiTextItemFrames tests draw real frames without a
 * window and look the text up by label in the tree that the frame leaves behind. They also watch
 * the size of the cache that the item keeps between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../toolkit_frames.hpp"
#include "ui/text/bidi_lines.hpp"
#include "ui/widgets/bidi_text_item.hpp"

namespace folionix::ui {
namespace {

// One unit per character.
float characters(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Hebrew letter
    // and the three-byte "…" each count as 1.
    float n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

struct Line {
    std::string text;
    bool rtl;
    bool operator==(const Line&) const = default;
};

// Copies the breaker's lines into a type that gtest can compare as a whole vector.
std::vector<Line> lines_of(std::string_view text, float width, bool one_line) {
    std::vector<Line> out;
    for (const auto& line : text::bidi_lines(text, width, one_line, characters))
        out.push_back({line.text, line.right_to_left});
    return out;
}

TEST(BidiLines, BreaksOrdersAndAlignsEachParagraph) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        bool one_line;
        std::vector<Line> lines;
    };
    // Expected texts are in visual order, leftmost character first, so Hebrew words appear
    // reversed. Wrapping at 5 keeps two words of 2 and the space between them, 2 + 1 + 2, and
    // moves the third down. On one line of 6 the same two words leave exactly 1 for the "…".
    const Case cases[] = {
        // Words right to left, brackets mirrored, each paragraph on its own.
        {"two Hebrew paragraphs",
         "שלום (עולם)\nטוב",
         40,
         false,
         {{"(םלוע) םולש", true}, {"בוט", true}}},
        {"a Latin start keeps the paragraph left to right",
         "Hi שלום",
         40,
         false,
         {{"Hi םולש", false}}},
        {"words wrap at the width", "אב גד הו", 5, false, {{"דג בא", true}, {"וה", true}}},
        {"a word wider than the line breaks between characters",
         "אבגדה",
         2,
         false,
         {{"בא", true}, {"דג", true}, {"ה", true}}},
        {"a line never holds no character", "אב", 0.5f, false, {{"א", true}, {"ב", true}}},
        {"CR LF is one break", "א\r\nב", 40, false, {{"א", true}, {"ב", true}}},
        {"a blank line stays", "א\n\nב", 40, false, {{"א", true}, {"", false}, {"ב", true}}},
        {"one line: \"…\" at the left of a right-to-left line",
         "אב גד הו",
         6,
         true,
         {{"…דג בא", true}}},
        {"one line: \"…\" at the right of a left-to-right first line",
         "Hi there\nשלום",
         40,
         true,
         {{"Hi there…", false}}},
        {"one line that fits whole", "אב גד", 40, true, {{"דג בא", true}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(c.text, c.width, c.one_line), c.lines) << c.what;

    // Cut at 1024 characters, a text that would then fit still ends in "…".
    std::string long_text;
    for (int i = 0; i < 2000; ++i)
        long_text += "א";
    const auto cut = lines_of(long_text, 5000, true);
    ASSERT_EQ(cut.size(), 1u);
    // 1024 letters kept plus the "…". The width of 5000 would have held all 2000, so the cut comes
    // from the character limit.
    EXPECT_EQ(characters(cut[0].text), 1025);
    // In visual order the end of a right-to-left line is its left side, the start of the string.
    EXPECT_TRUE(cut[0].text.starts_with("…"));
}

class BidiTextItemFrames : public testing_frames::ToolkitFrames {};

TEST_F(BidiTextItemFrames, ShowsEveryTextWhileTheCacheIsEmptiedWhenFull) {
    for (int i = 0; i < 300; ++i) {
        const std::string text = "שלום " + std::to_string(i);
        frame([&] {
            widgets::bidi_text_item(text, theme::FontFamily::Proportional, 13, 0xffffffff, false);
        });
        // The label is the text as passed in, not the reordered one that is drawn.
        ASSERT_EQ(labelled(text).size(), 1u) << i;
        EXPECT_LE(widgets::bidi_cache_size(), widgets::bidi_cache_limit);
    }
    // Holds when the cache starts empty and is emptied once on the way. With a limit of 200, say,
    // text 201 would empty it and 100 entries would remain.
    EXPECT_EQ(widgets::bidi_cache_size(), 300u - widgets::bidi_cache_limit);
    // Plain text takes the toolkit's label and keeps nothing.
    frame([] { widgets::bidi_text_item("plain", theme::FontFamily::Proportional, 13, 0, true); });
    EXPECT_EQ(labelled("plain").size(), 1u);
    EXPECT_EQ(widgets::bidi_cache_size(), 300u - widgets::bidi_cache_limit);
}

TEST_F(BidiTextItemFrames, OneLineStopsAtTheFirstLineBreak) {
    const std::string text = "first line\nsecond line\nthird";
    float one = 0, whole = 0;
    frame([&] {
        widgets::bidi_text_item(text, theme::FontFamily::Proportional, 13, 0, true);
        // Reads the item drawn last, so it has to come before the next one is drawn.
        one = ImGui::GetItemRectSize().y;
        // The prefix gives this item another label, so the lookup of the text below finds one
        // node.
        widgets::bidi_text_item("whole " + text, theme::FontFamily::Proportional, 13, 0, false);
        whole = ImGui::GetItemRectSize().y;
    });
    EXPECT_EQ(labelled(text).size(), 1u) << "automation still reads the whole text";
    EXPECT_GT(one, 0);
    // Two lines out of three would already be more than half the height.
    EXPECT_LT(one, whole / 2) << "a single line of the three";
}

}  // namespace
}  // namespace folionix::ui
