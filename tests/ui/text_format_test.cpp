// Starting a paragraph edit and the style change its format panel ends with.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/text/style_patch.hpp"
#include "ui/text/text_edit_start.hpp"

namespace folionix::ui {
namespace {

// Makes a block 400 points wide with the given number of lines. Each line holds just the run index
// 0; the tests depend on how many lines there are, which decides between a one-line and a
// multi-line box.
edit::TextBlock text_block(std::size_t lines, std::string font) {
    edit::TextBlock block;
    block.text = "Total due";
    block.font_name = std::move(font);
    block.font_size = 12;
    block.bounds = {100, 700, 500, 712};
    block.lines.resize(lines, std::vector<std::size_t>{0});
    return block;
}

TEST(TextEditStart, BoxSizeAndStyleComeFromTheBlockAndThePage) {
    const std::vector<edit::TextBlock> blocks{text_block(1, "Courier-BoldOblique"),
                                              text_block(3, "TimesNewRomanPSMT")};
    // The rectangles go with the blocks by index. Both are 200 wide on screen, half the blocks'
    // 400 points.
    const std::vector<std::array<float, 4>> rects{{50, 10, 250, 30}, {50, 40, 250, 90}};
    // The nearer of the page's and the tab's right edges limits a one-line box.
    const auto one = edit_text::begin_text_edit(600, 420, 2, blocks, rects, 0);
    ASSERT_TRUE(one);
    // The one-line box may run past its own rectangle, which ends at 250: the smaller edge, 420,
    // less a margin of 6 and the left side at 50 gives 364.
    EXPECT_FLOAT_EQ(one->box_width, 420 - 6 - 50);
    EXPECT_FALSE(one->multi_line);
    EXPECT_DOUBLE_EQ(one->screen_font_size, 8);  // 12 x 196 / 400 = 5.88, raised to 8
    // Family, bold and italic are read from the font's name: Courier gives family 2, and
    // BoldOblique sets both flags.
    EXPECT_EQ(one->style.family, 2);
    EXPECT_TRUE(one->style.bold);
    EXPECT_TRUE(one->style.italic);
    EXPECT_EQ(one->page, 2u);

    const auto many = edit_text::begin_text_edit(600, 420, 2, blocks, rects, 1);
    ASSERT_TRUE(many);
    // A box of several lines keeps its rectangle's own width, 250 - 50 = 200, because a wider one
    // would break the lines elsewhere.
    EXPECT_FLOAT_EQ(many->box_width, 200);
    EXPECT_TRUE(many->multi_line);
    EXPECT_EQ(many->style.family, 1);
    EXPECT_EQ(many->block, 1u);

    // An index outside either list starts nothing.
    EXPECT_FALSE(edit_text::begin_text_edit(600, 600, 0, blocks, rects, 2));
    // Index 1 exists in the blocks but not in the rectangles, which are cut to one here. Each list
    // has to be checked for itself.
    EXPECT_FALSE(edit_text::begin_text_edit(600, 600, 0, blocks,
                                            std::span(rects).first(1), 1));
}

TEST(TextFormatPatch, OnlyRealDifferencesMakeAChange) {
    text_format::FormatSnapshot base;
    // The order is family, bold, italic, size and colour. Initial and current start out equal, so
    // any difference in a case comes from its own change.
    base.initial = {0, false, false, 12, {0, 0, 0}};
    base.current = base.initial;

    // `change` alters a copy of the unchanged snapshot, and `expected` judges the patch made from
    // it. The patch is an optional: no value means there is nothing to send, which is not the same
    // as an edit with no fields set.
    struct Case {
        const char* what;
        std::function<void(text_format::FormatSnapshot&)> change;
        std::function<bool(const std::optional<engine::ParagraphEdit>&)> expected;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](auto&) {}, [](const auto& p) { return !p; }},
        {"the smallest size change", [](auto& s) { s.current.size = 12.02; },
         [](const auto& p) { return p && p->font_size == 12.02; }},
        {"one colour component a little off", [](auto& s) { s.current.colour[2] = 0.001; },
         [](const auto& p) { return p && p->colour == (engine::Colour{0, 0, 0.001}); }},
        {"new size", [](auto& s) { s.current.size = 14; },
         [](const auto& p) { return p && p->font_size == 14.0 && !p->font && !p->colour; }},
        {"bold chooses the bold face", [](auto& s) { s.current.bold = true; },
         [](const auto& p) {
             // The standard face is sent whole, with family, bold and italic together, although
             // only bold was changed.
             return p && !p->font &&
                    p->standard_face == engine::ParagraphEdit::StandardFace{0, true, false};
         }},
        {"bold italic Times", [](auto& s) { s.current = {1, true, true, 12, {}}; },
         [](const auto& p) {
             // The empty braces set the colour to zeros, the same black as before, so this case
             // changes the face and nothing else.
             return p && p->standard_face == engine::ParagraphEdit::StandardFace{1, true, true};
         }},
        {"a font picked by name wins over the face",
         [](auto& s) {
             // Bold is set as well, to show that the named font suppresses the standard face that
             // bold alone would have sent.
             s.font = "ABCDEF+Arial";
             s.current.bold = true;
         },
         [](const auto& p) { return p && p->font == "ABCDEF+Arial" && !p->standard_face; }},
        {"alignment chosen", [](auto& s) { s.alignment = 1; },
         [](const auto& p) { return p && p->alignment == std::uint8_t{1} && !p->standard_face; }},
        {"the alignment it already had", [](auto& s) { s.initial_alignment = s.alignment = 2; },
         [](const auto& p) { return !p; }},
        {"a font picked by name",
         [](auto& s) { s.font = "ABCDEF+Arial"; },
         [](const auto& p) { return p && p->font == "ABCDEF+Arial"; }},
        {"colour", [](auto& s) { s.current.colour = {1, 0, 0}; },
         [](const auto& p) {
             return p && p->colour == (engine::Colour{1, 0, 0}) && !p->font_size;
         }},
        {"line spacing only", [](auto& s) { s.options.line_spacing = 1.5; },
         [](const auto& p) { return p && p->line_spacing == 1.5 && !p->char_spacing; }},
        {"line spacing back to the page's own is no change",
         [](auto& s) {
             // A line spacing of 0 stands for the page's own spacing. Going from 1.5 to 0
             // therefore differs in value but asks for nothing.
             s.initial_options.line_spacing = 1.5;
             s.options.line_spacing = 0;
         },
         [](const auto& p) { return !p; }},
        {"character spacing and scale",
         [](auto& s) {
             s.options.char_spacing = 2;
             s.options.horizontal_scale = 80;
         },
         [](const auto& p) {
             return p && p->char_spacing == 2.0 && p->horizontal_scale == 80.0 && !p->line_spacing;
         }},
        {"underline", [](auto& s) { s.options.underline = true; },
         [](const auto& p) { return p && p->underline == true && !p->standard_face; }},
        {"a scale that is not a number is sent, for the edit to refuse",
         [](auto& s) { s.options.horizontal_scale = std::nan(""); },
         [](const auto& p) { return p && p->horizontal_scale && std::isnan(*p->horizontal_scale); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one case's change can't leak into the next.
        text_format::FormatSnapshot snapshot = base;
        c.change(snapshot);
        EXPECT_TRUE(c.expected(text_format::changed_style_patch(snapshot))) << c.what;
    }
}

// With part of the paragraph selected, what a range can carry goes into one range over the
// selection; line spacing and alignment stay the paragraph's.
TEST(TextFormatPatch, ASelectionTakesWhatARangeCanCarry) {
    text_format::FormatSnapshot base;
    base.initial = {0, false, false, 12, {0, 0, 0}};
    base.current = base.initial;
    base.selection = std::pair<std::size_t, std::size_t>{3, 7};
    // Lists the fields that must stay unset on the paragraph when a range carries the change. Line
    // spacing and alignment are left out on purpose, since they stay on the paragraph even with a
    // selection.
    const auto top_level_empty = [](const engine::ParagraphEdit& e) {
        return !e.font_size && !e.colour && !e.char_spacing && !e.horizontal_scale &&
               !e.standard_face && !e.underline && !e.replacement;
    };
    // Holds when there is exactly one range, it covers the selection 3 to 7, and nothing it
    // carries is set on the paragraph a second time.
    const auto one_range = [&](const engine::ParagraphEdit& e) {
        return e.style_ranges.size() == 1 && e.style_ranges[0].start == 3 &&
               e.style_ranges[0].end == 7 && top_level_empty(e);
    };
    struct Case {
        const char* what;
        std::function<void(text_format::FormatSnapshot&)> change;
        std::function<bool(const engine::ParagraphEdit&)> expected;
    };
    const std::vector<Case> cases{
        {"nothing changed: the empty change set", [](auto&) {},
         [&](const auto& e) {
             // text_edit_changes returns the edit itself and not an optional, so "nothing changed"
             // has to be read from its fields, including the two that top_level_empty leaves out.
             return e.style_ranges.empty() && top_level_empty(e) && !e.line_spacing && !e.alignment;
         }},
        {"size", [](auto& s) { s.current.size = 14; },
         [&](const auto& e) {
             return one_range(e) && e.style_ranges[0].font_size == 14.0 &&
                    !e.style_ranges[0].colour;
         }},
        {"colour", [](auto& s) { s.current.colour[2] = 1; },
         [&](const auto& e) {
             return one_range(e) && e.style_ranges[0].colour == (engine::Colour{0, 0, 1});
         }},
        {"bold", [](auto& s) { s.current.bold = true; },
         [&](const auto& e) {
             return one_range(e) &&
                    e.style_ranges[0].standard_face == engine::StandardFace{0, true, false};
         }},
        {"underline", [](auto& s) { s.options.underline = true; },
         [&](const auto& e) { return one_range(e) && e.style_ranges[0].underline == true; }},
        {"character spacing", [](auto& s) { s.options.char_spacing = 1; },
         [&](const auto& e) { return one_range(e) && e.style_ranges[0].char_spacing == 1.0; }},
        {"horizontal scale", [](auto& s) { s.options.horizontal_scale = 90; },
         [&](const auto& e) { return one_range(e) && e.style_ranges[0].horizontal_scale == 90.0; }},
        {"replacement text", [](auto& s) { s.replacement = "new"; },
         [&](const auto& e) { return one_range(e) && e.style_ranges[0].replacement == "new"; }},
        {"a size that is not a number counts as changed",
         [](auto& s) { s.current.size = std::nan(""); },
         [&](const auto& e) { return one_range(e) && std::isnan(*e.style_ranges[0].font_size); }},
        {"size and alignment: the alignment stays the paragraph's",
         [](auto& s) {
             s.current.size = 14;
             s.alignment = 2;
         },
         [&](const auto& e) { return one_range(e) && e.alignment == std::uint8_t{2}; }},
        {"line spacing alone makes no range", [](auto& s) { s.options.line_spacing = 1.5; },
         [&](const auto& e) { return e.style_ranges.empty() && e.line_spacing == 1.5; }},
        {"line spacing with a colour stays the paragraph's",
         [](auto& s) {
             s.options.line_spacing = 2;
             s.current.colour = {1, 0, 0};
         },
         [&](const auto& e) { return one_range(e) && e.line_spacing == 2.0; }},
        {"without a selection everything is the paragraph's",
         [](auto& s) {
             // Takes away the selection that the base snapshot sets, so the size and the
             // replacement go to the paragraph's own fields and no range is made.
             s.selection.reset();
             s.current.size = 14;
             s.replacement = "all";
         },
         [](const auto& e) {
             return e.style_ranges.empty() && e.font_size == 14.0 && e.replacement == "all";
         }},
    };
    for (const Case& c : cases) {
        text_format::FormatSnapshot snapshot = base;
        c.change(snapshot);
        EXPECT_TRUE(c.expected(text_format::text_edit_changes(snapshot))) << c.what;
    }
    // Only a replacement, with the same text, still makes a change.
    text_format::FormatSnapshot replaced = base;
    replaced.replacement = "x";
    EXPECT_TRUE(text_format::changed_style_patch(replaced));
}

// Gives a state with nothing to send: text and style each equal their baseline. The assignment
// runs from right to left, so the string is moved into `text` first and then copied to `initial`.
canvas::EditState open_paragraph(std::string text) {
    canvas::EditState editing;
    editing.initial = editing.text = std::move(text);
    editing.style = editing.initial_style = {0, false, false, 12, {0, 0, 0}};
    return editing;
}

// A change of selected characters is applied at once as a range over them in the joined text;
// afterwards what is shown is the baseline and nothing is left to send.
TEST(TextFormatPatch, SelectionChangeThenBaseline) {
    canvas::EditState editing = open_paragraph("The quick brown\nfox jumps");
    EXPECT_FALSE(canvas::selection_commit(editing));
    // "The quick brown" takes offsets 0 to 14 and the line break 15, so "fox" is 16 to 19. Joining
    // puts one blank where the break was, so here the offsets are the same in the joined text.
    editing.selection = std::pair<std::size_t, std::size_t>{16, 19};  // "fox"
    EXPECT_FALSE(canvas::selection_commit(editing));                  // selected, nothing changed
    // One change of each kind: bold can go in a range, line spacing can't. Both have to arrive in
    // the same operation.
    editing.style.bold = true;
    editing.options.line_spacing = 1.5;
    const auto op = canvas::selection_commit(editing);
    ASSERT_TRUE(op);
    // This is a reference into `op`, so `op` has to outlive its use.
    const auto& edit = std::get<engine::EditOp::EditParagraph>(op->data);
    // The operation carries the joined text, with a blank for the line break, and the range's
    // offsets count in that text and not in the typed one.
    EXPECT_EQ(edit.text, "The quick brown fox jumps");
    ASSERT_EQ(edit.edit.style_ranges.size(), 1u);
    EXPECT_EQ(edit.text.substr(edit.edit.style_ranges[0].start,
                               edit.edit.style_ranges[0].end - edit.edit.style_ranges[0].start),
              "fox");
    EXPECT_EQ(edit.edit.line_spacing, 1.5);
    // Closing the paragraph before the change ran sends the same change, once.
    const auto closing = canvas::paragraph_commit(editing);
    ASSERT_TRUE(closing);
    EXPECT_EQ(std::get<engine::EditOp::EditParagraph>(closing->data).edit.style_ranges.size(), 1u);

    canvas::commit_text_edit_baseline(editing);
    EXPECT_FALSE(editing.selection);
    // `edited` records that the paragraph was changed at some time. It stays set although the
    // checks below find no difference left.
    EXPECT_TRUE(editing.edited);
    EXPECT_FALSE(text_format::changed_style_patch(canvas::format_snapshot(editing)));
    EXPECT_FALSE(canvas::paragraph_commit(editing));
    EXPECT_FALSE(edit_text::edit_changed(editing));
    // A refused change puts the format back and keeps the typed text.
    editing.text += " over";
    editing.options.underline = true;
    // Only the format goes back to its baseline. The added " over" stays, so edit_changed still
    // reports a difference.
    canvas::revert_text_format(editing);
    EXPECT_EQ(editing.options, editing.initial_options);
    EXPECT_TRUE(edit_text::edit_changed(editing));
}

// "The quick " and " dog" plain, "lazy" bold, larger and red, as the page has them.
canvas::EditState styled_paragraph() {
    // The runs make up one text: "The quick " is 0 to 10, "lazy" 10 to 14 and " dog" 14 to 18. The
    // selections in the test below count on these offsets.
    auto source = std::make_shared<edit_text::PreviewSource>();
    const auto add = [&](std::string text, std::string font, double size, std::array<double, 3> rgb,
                         bool bold) {
        edit::TextBlock& b = source->block;
        const std::size_t index = source->runs.size();
        // The start is the text's length before the run is appended, and the span's end its length
        // after, so the spans join without gaps. The index is likewise taken before the run is
        // added.
        const std::size_t start = b.layout_text.size();
        b.layout_text += text;
        b.run_spans.push_back({start, b.layout_text.size(), index});
        b.runs.push_back(index);
        edit_text::PreviewRun run;
        // The string may be moved only here, after its characters have been appended to the layout
        // text.
        run.text = std::move(text);
        run.font_name = std::move(font);
        run.font_size = size;
        run.colour = rgb;
        run.bold = bold;
        source->runs.push_back(std::move(run));
    };
    add("The quick ", "Helvetica", 12, {0, 0, 0}, false);
    add("lazy", "Helvetica-Bold", 14, {1, 0, 0}, true);
    add(" dog", "Helvetica", 12, {0, 0, 0}, false);
    source->block.text = source->block.layout_text;
    // All three runs are on a single line, so the text has no line breaks and joining doesn't
    // shift offsets.
    source->block.lines = {source->block.runs};
    canvas::EditState editing = open_paragraph(source->block.layout_text);
    // Keeps the plain format as the paragraph's own, which is shown when nothing is selected.
    editing.paragraph_style = editing.style;
    // Moved last, because the lines above still read the block through `source`.
    editing.source = std::move(source);
    return editing;
}

// The format shown for a selection is its first character's as the page has it, and it is the
// baseline too: selecting alone changes nothing.
TEST(TextFormatPatch, ASelectionShowsItsOwnFormat) {
    const edit_text::ParagraphStyle plain{0, false, false, 12, {0, 0, 0}};
    const edit_text::ParagraphStyle lazy{0, true, false, 14, {1, 0, 0}};
    // Each case pairs a selection, or none, with the format that must be shown for it.
    const std::vector<std::pair<std::optional<std::pair<std::size_t, std::size_t>>,
                                edit_text::ParagraphStyle>>
        cases{
            {std::nullopt, plain},
            {std::pair{10, 14}, lazy},   // "lazy"
            {std::pair{11, 13}, lazy},   // inside it
            {std::pair{4, 14}, plain},   // "quick lazy": the first character's
            {std::pair{9, 14}, lazy},    // a leading blank carries nothing
            {std::pair{12, 18}, lazy},   // "zy dog"
        };
    for (const auto& [selection, shown] : cases) {
        canvas::EditState editing = styled_paragraph();
        editing.selection = selection;
        canvas::show_selection_format(editing);
        // The selection's start names the failing case; 99 stands for no selection.
        EXPECT_EQ(editing.style, shown) << (selection ? selection->first : 99);
        EXPECT_EQ(editing.initial_style, shown);
        // The style shown was also written to the baseline. If only the current style were set,
        // selecting "lazy" in plain text would itself look like a change to bold, 14 points and
        // red.
        EXPECT_FALSE(canvas::selection_commit(editing));
        EXPECT_FALSE(edit_text::edit_changed(editing));
    }

    // Bold characters selected and made not bold: the range un-bolds them and keeps the rest.
    canvas::EditState editing = styled_paragraph();
    editing.selection = std::pair<std::size_t, std::size_t>{10, 14};
    // Makes bold the baseline for "lazy". Without this call the baseline would be the paragraph's
    // plain style, and turning bold off would look like no change.
    canvas::show_selection_format(editing);
    editing.style.bold = false;
    const auto op = canvas::selection_commit(editing);
    ASSERT_TRUE(op);
    const auto& ranges = std::get<engine::EditOp::EditParagraph>(op->data).edit.style_ranges;
    ASSERT_EQ(ranges.size(), 1u);
    // The face has to be present with bold false: an absent face would mean "leave it as it is".
    // Size and colour are absent for that reason, so the characters stay at 14 points and red.
    ASSERT_TRUE(ranges[0].standard_face);
    EXPECT_FALSE(ranges[0].standard_face->bold);
    EXPECT_FALSE(ranges[0].font_size);
    EXPECT_FALSE(ranges[0].colour);
    // Dropping the selection shows the paragraph's own format again.
    canvas::commit_text_edit_baseline(editing);
    // Setting the baseline dropped the selection, so this call goes back to the paragraph's own
    // style.
    canvas::show_selection_format(editing);
    EXPECT_EQ(editing.style, plain);
    EXPECT_EQ(editing.initial_style, plain);
}

TEST(TextFormatPatch, SelectionInTheJoinedText) {
    struct Case {
        // The range counts bytes in the typed text, line breaks included; `selected` is what it
        // must cover once the lines are joined.
        std::string text;
        std::pair<std::size_t, std::size_t> range;
        std::optional<std::string> selected;  // in the joined text; none: can't be told
    };
    // In "first  \n  second" the "s" is at 10, so 0 to 11 ends just after it; the blanks and the
    // break become one blank, giving "first s". In the accented case 0 to 5 covers four
    // characters, as é takes two bytes. In "short" the end, 9, is past the text's 5 bytes, so
    // there is no result. The literal with \x01 is split because a hex escape takes in every hex
    // digit after it, and "b" is one.
    const std::vector<Case> cases{
        {"one line", {4, 8}, "line"},
        // Blanks at a line's ends go with the join, also when the selection takes them.
        {"first  \n  second", {0, 11}, "first s"},
        {"first\nsecond", {5, 6}, std::nullopt},   // only the line break
        {"hyphen-\nated word", {0, 7}, "hyphen"},  // the joining hyphen is not selected
        {"hyphen-\nated word", {6, 11}, "ate"},
        {"a\x01"
         "b",
         {0, 1},
         std::nullopt},  // the text holds a mark
        {"short", {2, 9}, std::nullopt},
        {"caf\xc3\xa9 au lait", {0, 5}, "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        const auto joined = canvas::joined_selection(c.text, c.range);
        // Has to stop the test on a mismatch: the lines below read both optionals after testing
        // just one of them.
        ASSERT_EQ(joined.has_value(), c.selected.has_value()) << c.text;
        if (!joined)
            continue;
        // The text must be the one join_paragraph_lines makes, since the offsets have a meaning
        // only in that text.
        EXPECT_EQ(joined->first, edit_text::join_paragraph_lines(c.text)) << c.text;
        EXPECT_EQ(joined->first.substr(joined->second.first,
                                       joined->second.second - joined->second.first),
                  *c.selected)
            << c.text;
    }
}

}  // namespace
}  // namespace folionix::ui
