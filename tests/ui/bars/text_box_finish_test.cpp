#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "ui/canvas/tools/text_box_tool.hpp"

namespace folionix::ui::canvas {
namespace {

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
        box.target = 0;
        box.text = "Total";
        box.style.font = font;
        box.style.size = text.size;
        box.rect = {100, 600, 300, 620};
        box.opening_rect = box.rect;
    }
};

TEST(TextBoxFinish, FontsCompareByTheirBytes) {
    ReopenedBox same(font_bytes({1, 2, 3}));
    same.box.style.font = font_bytes({1, 2, 3});  // the same file read again
    EXPECT_FALSE(text_box_edit(same.box, same.items));

    ReopenedBox other(font_bytes({1, 2, 3}));
    other.box.style.font = font_bytes({9});  // only the font changed
    const auto edit = text_box_edit(other.box, other.items);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(std::holds_alternative<engine::EditOp::EditAddedItem>(edit->data));
}

TEST(TextBoxFinish, OnlyTrailingWhiteSpaceIsDropped) {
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
        const auto edit = text_box_edit(box, {});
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
    EXPECT_TRUE(text_box_edit(gone.box, gone.items));
    EXPECT_FALSE(text_box_edit(gone.box, {})) << "the item was removed meanwhile";
}

}  // namespace
}  // namespace folionix::ui::canvas
