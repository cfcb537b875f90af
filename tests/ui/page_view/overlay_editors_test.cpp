#include <gtest/gtest.h>

#include "ui/canvas/overlays/field_navigation.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"

namespace folionix::ui::canvas {
namespace {

folionix::forms::Field field(std::string name, folionix::forms::FieldKind kind, std::vector<std::optional<std::uint64_t>> pages) {
    folionix::forms::Field f;
    f.name = std::move(name);
    f.kind = kind;
    for (const auto& page : pages) {
        folionix::forms::Widget w;
        w.page = page;
        f.widgets.push_back(w);
    }
    return f;
}

TEST(FieldTabOrder, ByPageKeepingDocumentOrderAndSkippingWhatCantBeTyped) {
    using K = folionix::forms::FieldKind;
    std::vector<folionix::forms::Field> fields{field("a", K::Text, {1}), field("b", K::Combo, {0}),
                                     field("c", K::List, {1}), field("check", K::CheckBox, {0}),
                                     field("push", K::PushButton, {0}), field("sig", K::Signature, {0}),
                                     field("ro", K::Text, {0}), field("nowhere", K::Text, {std::nullopt}),
                                     field("hidden", K::Text, {0})};
    fields[6].flags = folionix::forms::kFlagReadOnly;
    fields[8].widgets[0].hidden = true;
    const std::vector<FieldStop> order = field_tab_order(fields);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].field, "b");
    EXPECT_EQ(order[1].field, "a");
    EXPECT_EQ(order[2].field, "c");

    EXPECT_EQ(next_field_stop(order, "c", 0, true)->field, "b");   // wraps to the first
    EXPECT_EQ(next_field_stop(order, "b", 0, false)->field, "c");  // and back to the last
    EXPECT_EQ(next_field_stop(order, "a", 7, true)->field, "c");   // unknown widget: its field
    EXPECT_FALSE(next_field_stop(order, "ro", 0, true));
}

TEST(FieldTabOrder, ListBoxArrowsStopAtTheEnds) {
    folionix::forms::Field list = field("l", folionix::forms::FieldKind::List, {0});
    list.options = {{"x", "X"}, {"y", "Y"}, {"z", "Z"}};
    const auto chosen = [](const std::optional<engine::EditOp>& op) {
        return std::get<engine::FieldValue::Choice>(
                   std::get<engine::EditOp::FillField>(op->data).value.value)
            .selected;
    };
    list.value = {"z"};
    EXPECT_FALSE(list_box_step(list, false));
    EXPECT_EQ(chosen(list_box_step(list, true)), (std::vector<std::string>{"y"}));
    list.value = {"x"};
    EXPECT_FALSE(list_box_step(list, true));
    // A value that is no option counts as the first.
    list.value = {"other"};
    EXPECT_FALSE(list_box_step(list, true));
    EXPECT_EQ(chosen(list_box_step(list, false)), (std::vector<std::string>{"y"}));
    list.value.clear();
    EXPECT_EQ(chosen(list_box_step(list, false)), (std::vector<std::string>{"y"}));
}

TEST(FillAndSignEntry, SizeFollowsTheTextWithinLimits) {
    EXPECT_FLOAT_EQ(fill_text_width("", 12, 1), 60);       // 8 x 0.6 x 12 = 57.6
    EXPECT_FLOAT_EQ(fill_text_width("", 20, 1), 96);
    EXPECT_FLOAT_EQ(fill_text_width(std::string(30, 'x'), 12, 1), 216);
    EXPECT_FLOAT_EQ(fill_text_width(std::string(30, 'x'), 12, 3), 600);
    // Characters, not bytes: ten two-byte letters count ten.
    EXPECT_FLOAT_EQ(fill_text_width("éééééééééé", 10, 1), 60);
    EXPECT_FLOAT_EQ(fill_text_font(4, 1), 8);
}

TEST(TextBoxOverlay, GrowsWithinThePageAndNeverBelowItsOpeningWidth) {
    const std::array<double, 4> opened{500, 680, 520, 700};
    // Never past the right edge of a 612-point page.
    EXPECT_EQ(grown_text_box(opened, 700, 400, 612, 12, 1)[2], 612);
    // Never narrower than when opened.
    EXPECT_EQ(grown_text_box(opened, 700, 5, 612, 12, 1)[2], 520);
    // At the very edge it stays one point wide.
    EXPECT_EQ(grown_text_box({611.5, 680, 611.6, 700}, 700, 50, 612, 12, 1)[2], 612.5);
    // Two lines: the bottom moves down, the top stays.
    const auto two = grown_text_box(opened, 700, 5, 612, 10, 2);
    EXPECT_DOUBLE_EQ(two[1], 676);
    EXPECT_EQ(two[3], 700);
    EXPECT_FLOAT_EQ(text_box_font(12, 30), 300);
    EXPECT_FLOAT_EQ(text_box_font(12, 0.05f), 1);
}

TEST(ParagraphOverlay, BackdropAndFontSize) {
    using Rgb = std::array<std::uint8_t, 3>;
    const Rgb white{255, 255, 255}, dark{0x26, 0x26, 0x26};
    EXPECT_EQ(paragraph_backdrop({0, 0, 0}), white);
    EXPECT_EQ(paragraph_backdrop({0x33, 0x33, 0x33}), white);
    EXPECT_EQ(paragraph_backdrop({255, 255, 255}), dark);
    // The caret goes by the text's luminance: mid-grey #777777 (about 0.18) is still dark.
    const Rgb black{0, 0, 0};
    EXPECT_EQ(caret_colour({0, 0, 0}), black);
    EXPECT_EQ(caret_colour({0x77, 0x77, 0x77}), black);
    EXPECT_EQ(caret_colour({0xbc, 0xbc, 0xbc}), white);
    EXPECT_EQ(caret_colour({255, 255, 255}), white);
    EXPECT_EQ(colour_byte(0.5), 128);
    EXPECT_EQ(colour_byte(2), 255);
    EXPECT_EQ(colour_byte(-1), 0);

    EXPECT_FLOAT_EQ(paragraph_font_pixels(10, 2, std::nullopt), 20);
    EXPECT_FLOAT_EQ(paragraph_font_pixels(400, 1, std::nullopt), 300);
    EXPECT_FLOAT_EQ(paragraph_font_pixels(10, 2, 8.0), 8);  // runs of 8: half of 8 x 2
    EXPECT_FLOAT_EQ(paragraph_scale(100, 0), 10000);
}

TEST(ParagraphOverlay, MoveCursorOnlyJustOutsideTheOutline) {
    const ScreenRect outline{{100, 100}, {200, 150}};
    const struct {
        ScreenPoint at;
        bool band;
    } cases[] = {
        {{150, 125}, false},  // on the text
        {{100, 125}, false},  // on the outline itself
        {{97, 125}, true},    // left, within reach
        {{150, 156}, true},   // below, at the reach
        {{206, 94}, true},    // the corner's reach
        {{93.9f, 125}, false},
        {{150, 156.1f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(in_paragraph_move_band(outline, c.at), c.band) << c.at.x << "," << c.at.y;
}

TEST(ParagraphOverlay, CommitSendsTheNewTextOfThatParagraphOnly) {
    EditState editing;
    editing.page = 2;
    editing.block = 5;
    editing.initial = "Old words";
    struct Case {
        const char* typed;
        std::optional<std::string> sent;  // none: nothing is queued
    };
    const Case cases[] = {
        {"Old words", std::nullopt},
        {"   ", std::nullopt},  // emptying is deletion, which the object tools do
        {"", std::nullopt},
        {"New words", "New words"},
        {"Two\nlines", "Two lines"},  // a typed line break joins as a space
    };
    for (const Case& c : cases) {
        editing.text = c.typed;
        const std::optional<engine::EditOp> op = paragraph_commit(editing);
        ASSERT_EQ(op.has_value(), c.sent.has_value()) << c.typed;
        if (!op) continue;
        const auto& edit = std::get<engine::EditOp::EditParagraph>(op->data);
        EXPECT_EQ(edit.text, *c.sent);
        EXPECT_EQ(edit.page, 2u);
        EXPECT_EQ(edit.block, 5u);
        EXPECT_EQ(op->action_name().template_text, "Edit text");
    }
}

// The format bar's choices travel with the text as one edit, also when only they changed.
TEST(ParagraphOverlay, CommitCarriesTheFormatBarsChanges) {
    EditState editing;
    editing.block = 1;
    editing.initial = editing.text = "Two\nlines";
    editing.initial_style = editing.style = {1, false, false, 11, {0, 0, 0}};
    editing.style.bold = true;
    EXPECT_TRUE(edit_text::edit_changed(editing));
    auto op = paragraph_commit(editing);
    ASSERT_TRUE(op);
    const auto* edit = std::get_if<engine::EditOp::EditParagraph>(&op->data);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text, "Two lines");
    EXPECT_TRUE(edit->edit.standard_face == (engine::ParagraphEdit::StandardFace{1, true, false}));
    EXPECT_FALSE(edit->edit.alignment);

    editing.style.bold = false;
    editing.alignment = 2;
    editing.text = "Other words";
    op = paragraph_commit(editing);
    ASSERT_TRUE(op);
    edit = std::get_if<engine::EditOp::EditParagraph>(&op->data);
    EXPECT_TRUE(edit->edit.alignment == std::uint8_t{2});
    EXPECT_FALSE(edit->edit.standard_face);
    EXPECT_EQ(edit->text, "Other words");

    // Emptied text is still no retyping, whatever the format says.
    editing.text = " ";
    EXPECT_FALSE(paragraph_commit(editing));
}

TEST(ParagraphOverlay, ChangedOnlyWhileTheTextDiffersFromItsStart) {
    std::optional<EditState> editing;
    EXPECT_FALSE(edit_text::edit_changed(editing));
    editing.emplace();
    editing->initial = editing->text = "abc";
    EXPECT_FALSE(edit_text::edit_changed(editing));
    editing->text = "abd";
    EXPECT_TRUE(edit_text::edit_changed(editing));
    editing->text = "abc";
    EXPECT_FALSE(edit_text::edit_changed(editing));
    // The format counts as the change set does: a line spacing of 0 sends nothing, a chosen
    // font does.
    editing->options.line_spacing = 0;
    editing->initial_options.line_spacing = 1.5;
    EXPECT_FALSE(edit_text::edit_changed(editing));
    editing->font_key = "F2";
    EXPECT_TRUE(edit_text::edit_changed(editing));
}

}  // namespace
}  // namespace folionix::ui::canvas
