/*
 * Checks what becomes of a text box when typing ends and when its look is changed. `text_box_edit`
 * compares the box with the page's items and returns an edit to add, change or delete one, or
 * nothing; `take_text_box_edit` does this for the box held in the tool state and keeps it open if
 * a character cannot be drawn. The edits are only returned, never applied, so the item lists stay
 * as each test built them. Selections are pairs of page and item number, both counted from zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "ui/canvas/tools/text_box_tool.hpp"

namespace folionix::ui::canvas {
namespace {

// Each call allocates anew, so two fonts made from equal bytes differ in their pointers but not in
// content.
engine::SharedBytes font_bytes(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// An added text item at index 0 and the box that reopened it unchanged.
struct ReopenedBox {
    std::vector<PageAddedItem> items;
    TextBoxEdit box;

    explicit ReopenedBox(engine::SharedBytes font) {
        edit::AddedText text;
        text.text = "Total";
        text.font = font;
        text.x0 = 100, text.y0 = 600, text.x1 = 300, text.y1 = 620;
        items.push_back({0, text});
        // `target` ties the box to item 0. The text, font, size and rectangle repeat the item's
        // own, and `opening_rect` equals `rect` because the box has not moved, so an edit in a
        // test comes from the one thing that test alters.
        box.target = 0;
        box.text = "Total";
        box.style.font = font;
        box.style.size = text.size;
        box.rect = {100, 600, 300, 620};
        box.opening_rect = box.rect;
    }
};

TEST(TextBoxFinish, FontsCompareByTheirBytes) {
    TextBoxToolState state;
    ReopenedBox same(font_bytes({1, 2, 3}));
    same.box.style.font = font_bytes({1, 2, 3});  // the same file read again
    EXPECT_FALSE(content::text_box_edit(state, same.box, same.items));

    ReopenedBox other(font_bytes({1, 2, 3}));
    other.box.style.font = font_bytes({9});  // only the font changed
    const auto edit = content::text_box_edit(state, other.box, other.items);
    ASSERT_TRUE(edit);
    // The box has a target, so the result changes the existing item and does not add a second one.
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::EditAddedItem>(edit->data));
}

TEST(TextBoxFinish, OnlyTrailingWhiteSpaceIsDropped) {
    TextBoxToolState state;
    const struct {
        const char* typed;
        const char* stored;  // none: the box counts as empty
    } cases[] = {
        {"Total \u00a0\u3000\n", "Total"},  // Unicode spaces at the end go too
        {"\tTotal", "\tTotal"},             // indentation stays
        {" \n\u2003", nullptr},
    };
    for (const auto& c : cases) {
        TextBoxEdit box;
        box.text = c.typed;
        box.rect = {0, 0, 10, 10};
        // The box has no target and the item list is empty, so whatever text remains after
        // trimming becomes a new item; if none remains there is no edit.
        const auto edit = content::text_box_edit(state, box, {});
        if (c.stored == nullptr) {
            EXPECT_FALSE(edit) << c.typed;
            continue;
        }
        ASSERT_TRUE(edit) << c.typed;
        EXPECT_EQ(std::get<engine::EditOp::AddTextBox>(edit->data).item.text, c.stored);
    }
    // An emptied existing item is deleted only while it is still there as text.
    ReopenedBox gone(nullptr);
    gone.box.text = "  ";
    EXPECT_TRUE(content::text_box_edit(state, gone.box, gone.items));
    EXPECT_FALSE(content::text_box_edit(state, gone.box, {})) << "the item was removed meanwhile";
}

TEST(TextBoxFinish, ANewBoxIsSelectedUnderTheNumberItWillHave) {
    // Items on pages 0, 2, 0: page 0 holds two, so the new box there will be its third.
    std::vector<PageAddedItem> page0{{0, edit::AddedText{}}, {1, edit::AddedPicture{}}};
    TextBoxToolState state;
    // The selection starts on another page, so a box that leaves it alone can be told from one
    // that sets it.
    state.selected = std::pair<std::uint64_t, std::uint64_t>{2, 0};
    TextBoxEdit box;
    box.rect = {0, 0, 10, 10};
    box.text = " \n ";
    EXPECT_FALSE(content::text_box_edit(state, box, page0));
    EXPECT_EQ(state.selected, (std::pair<std::uint64_t, std::uint64_t>{2, 0})) << "a blank box selects nothing";
    box.text = "New";
    ASSERT_TRUE(content::text_box_edit(state, box, page0));
    // The page already holds numbers 0 and 1, so the new box gets 2. The picture counts as well as
    // the text.
    EXPECT_EQ(state.selected, (std::pair<std::uint64_t, std::uint64_t>{0, 2}));
}

TEST(TextBoxFinish, UndrawableCheckIsRepeatedOnlyForOtherTextOrFont) {
    TextBoxEdit box;
    box.text = "ok \U0010FFFD  ";
    std::optional<UndrawableCache> cache;
    // The first call finds the cache empty, runs the check and stores the answer together with the
    // text it was made for.
    EXPECT_EQ(content::undrawable_char_cached(box, cache), U'\U0010FFFD');
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->text, "ok \U0010FFFD") << "the key is the text as it would be stored";
    // A planted answer shows whether the cache answered.
    cache->found = U'x';
    box.text = "ok \U0010FFFD";
    EXPECT_EQ(content::undrawable_char_cached(box, cache), U'x') << "same stored text";
    box.style.font = font_bytes({1, 2, 3});
    // These three bytes are no usable font, so the very first character already fails. The new
    // check also overwrites the planted answer, which is why it is planted again below.
    EXPECT_EQ(content::undrawable_char_cached(box, cache), U'o') << "another font: checked again";
    cache->found = U'x';
    // A new allocation with equal bytes: the cache has to compare the font's content, not its
    // pointer.
    box.style.font = font_bytes({1, 2, 3});
    EXPECT_EQ(content::undrawable_char_cached(box, cache), U'x') << "the same font bytes read again";
}

TEST(TextBoxFinish, ARefusedBoxStaysOpenWithItsTypingUntilItsTextChanges) {
    TextBoxToolState state;
    state.selected = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    TextBoxEdit box;
    box.rect = {100, 600, 300, 620};
    box.text = "Mix \U0010FFFD";  // no font, standard or installed, draws it
    // The state holds its own copy, so from here on the test reads and changes `state.box`, not
    // `box`.
    state.box = box;
    const std::vector<PageAddedItem> none;
    // A refusal returns no edit, sets `kept_open` and leaves the box in the state with its text,
    // so nothing typed is lost.
    FinishedBox refused = take_text_box_edit(state, none);
    EXPECT_FALSE(refused.edit);
    ASSERT_TRUE(refused.kept_open && state.box);
    EXPECT_EQ(state.box->text, "Mix \U0010FFFD");
    ASSERT_TRUE(shown_refusal(*state.box));
    EXPECT_NE(shown_refusal(*state.box)->find("U+10FFFD"), std::string::npos);
    EXPECT_TRUE(state.box->focus) << "the box takes the keyboard back";
    EXPECT_EQ(state.selected, (std::pair<std::uint64_t, std::uint64_t>{0, 0}))
        << "a refused new box selects nothing";

    // Trailing space is not a change; the same refusal answers without a new check.
    state.box->text += "  ";
    // A planted message shows whether the stored refusal is reused: a second check would replace
    // it with a new one.
    state.box->refusal->message = "planted";
    ASSERT_TRUE(take_text_box_edit(state, none).kept_open);
    EXPECT_EQ(*shown_refusal(*state.box), "planted");

    state.box->text = "Mix";
    // The refusal is hidden as soon as the text differs from what was refused, before the box is
    // finished again.
    EXPECT_FALSE(shown_refusal(*state.box)) << "the message goes with the text it was about";
    FinishedBox added = take_text_box_edit(state, none);
    EXPECT_FALSE(added.kept_open || state.box);
    ASSERT_TRUE(added.edit);
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::AddTextBox>(added.edit->data));
}

TEST(TextBoxFinish, EveryPartOfTheLookIsAChange) {
    // Each row alters one field of a box that otherwise matches its item. A field left out of the
    // comparison would give no edit, and the failure would name it.
    const std::pair<const char*, void (*)(engine::AddedItemSpec&)> changes[] = {
        {"bold", [](engine::AddedItemSpec& s) { s.bold = true; }},
        {"italic", [](engine::AddedItemSpec& s) { s.italic = true; }},
        {"family", [](engine::AddedItemSpec& s) { s.family = 2; }},
        {"size", [](engine::AddedItemSpec& s) { s.size = 18; }},
        {"colour", [](engine::AddedItemSpec& s) { s.colour = {1, 0, 0}; }},
        {"alignment", [](engine::AddedItemSpec& s) { s.alignment = 3; }},
    };
    for (const auto& [name, change] : changes) {
        TextBoxToolState state;
        ReopenedBox reopened(nullptr);
        change(reopened.box.style);
        const auto edit = content::text_box_edit(state, reopened.box, reopened.items);
        ASSERT_TRUE(edit) << name;
        // The edit carries a whole specification and not just the changed field, so the complete
        // look can be compared.
        const auto& changed = std::get<engine::EditOp::EditAddedItem>(edit->data);
        const auto& spec = std::get<engine::AddedItemSpec>(changed.change);
        EXPECT_TRUE(same_text_look(spec, reopened.box.style)) << name;
    }
}

// The format fields restyle the box being typed, else the selected text box, and always the
// next new box.
TEST(TextBoxFormat, LookGoesToTheOpenBoxElseTheSelectedTextBox) {
    engine::AddedItemSpec bold;
    bold.bold = true;
    bold.family = 1;
    bold.size = 20;

    ReopenedBox reopened(nullptr);
    TextBoxToolState typing;
    typing.box = reopened.box;
    // While a box is open only its style changes. The item is not edited yet, as finishing the box
    // will write the text and the look together.
    EXPECT_FALSE(restyle_text_boxes(typing, bold, reopened.items))
        << "written when the box is finished";
    EXPECT_TRUE(same_text_look(typing.box->style, bold));
    EXPECT_EQ(typing.box->text, "Total");
    EXPECT_TRUE(same_text_look(shown_text_look(typing, reopened.items), bold));

    TextBoxToolState picked;
    picked.selected = std::pair<std::uint64_t, std::uint64_t>{3, 0};
    // With no box open, the look shown is that of the selected item, not the one about to be
    // applied.
    EXPECT_FALSE(same_text_look(shown_text_look(picked, reopened.items), bold));
    const auto edit = restyle_text_boxes(picked, bold, reopened.items);
    ASSERT_TRUE(edit);
    const auto& change = std::get<engine::EditOp::EditAddedItem>(edit->data);
    // The page number comes from the selection; `items` holds only the items of that page.
    EXPECT_EQ(std::pair(change.page, change.item), (std::pair<std::uint64_t, std::uint64_t>{3, 0}));
    const auto& spec = std::get<engine::AddedItemSpec>(change.change);
    EXPECT_EQ(spec.text, "Total") << "text and place are kept";
    EXPECT_EQ(spec.rect.x0, 100);
    EXPECT_TRUE(same_text_look(spec, bold));
    EXPECT_TRUE(same_text_look(picked.style, bold)) << "the next new box takes it too";

    // A picture, a vanished item or an unchanged look makes no edit.
    std::vector<PageAddedItem> picture{{0, edit::AddedPicture{}}};
    EXPECT_FALSE(restyle_text_boxes(picked, bold, picture));
    EXPECT_FALSE(restyle_text_boxes(picked, bold, {}));
    // The bold edit above was returned but not applied to `items`, so this is still the item's
    // original look, and setting it again changes nothing.
    engine::AddedItemSpec unchanged = shown_text_look(picked, reopened.items);
    EXPECT_FALSE(restyle_text_boxes(picked, unchanged, reopened.items));
}

TEST(TextBoxFormat, FormatAreaHoldsOnlyWhileDrawn) {
    TextBoxToolState state;
    // The numbers are two corners, not a corner and a size: x = 100 is refused below, so the right
    // edge itself lies outside.
    state.format_area = {10, 10, 100, 50};
    state.format_area_frame = 7;
    EXPECT_TRUE(in_format_area(state, {20, 20}, 7));
    // One frame of grace: an area drawn in frame 7 still counts in frame 8, but not in frame 9.
    EXPECT_TRUE(in_format_area(state, {20, 20}, 8)) << "drawn in the frame before";
    EXPECT_FALSE(in_format_area(state, {20, 20}, 9)) << "no longer drawn";
    EXPECT_FALSE(in_format_area(state, {100, 20}, 7));
    // A new state has no area, so not even the origin in frame 0 is inside.
    EXPECT_FALSE(in_format_area(TextBoxToolState{}, {0, 0}, 0));
}

}  // namespace
}  // namespace folionix::ui::canvas
