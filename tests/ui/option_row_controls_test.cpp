/*
 * Draws option rows in simulated toolkit frames and reads the resulting widget tree, to check what
 * each control shows, what it stores and what a click changes. A draw-down list is worked over
 * several frames: one draws it closed, a click opens it, another frame puts its entries in the
 * tree, and a last click picks one by its id. Ids therefore come from the tree of the frame
 * before. The tests also separate rows that correct the stored value while drawing from rows that
 * only correct what is shown.
 */
#include "ui/widgets/option_row_controls.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::widgets {
namespace {

using OptionRowFrames = testing_frames::ToolkitFrames;

// Returns the first match in the tree's own order, so it suits frames that draw one control of the
// role. The pointer leads into the tree and should be fetched again after each frame.
const WidgetNode* node_with_role(const WidgetTree& tree, std::string_view role) {
    for (const auto& [id, node] : tree.nodes) {
        if (node.role == role)
            return &node;
    }
    return nullptr;
}

// Drawing alone writes the rounded value back through the reference, without any input. A
// resolution that is not in the list, such as 200, is kept but leaves the closed control without a
// text.
TEST_F(OptionRowFrames, TheResolutionIsRoundedEveryFrameAndNamedOnlyWhenOffered) {
    struct Case {
        double stored;
        double after;
        std::string_view closed;
    };
    const Case cases[] = {{299.6, 300, "300 dpi"}, {200, 200, ""}, {150.2, 150, "150 dpi"}};
    for (const Case& c : cases) {
        double dpi = c.stored;
        frame([&] { print_resolution_row(dpi); });
        EXPECT_EQ(dpi, c.after) << c.stored;
        EXPECT_EQ(only("Resolution").value, c.closed) << c.stored;
    }

    double dpi = 200;
    bool changed = false;
    // Assigned anew in each frame, so after the last one it tells whether that very frame made the
    // change.
    auto draw = [&] { changed = print_resolution_row(dpi); };
    frame(draw, {{WidgetAction::Click, only("Resolution").id}});
    frame(draw);
    frame(draw, {{WidgetAction::Click, only("600 dpi").id}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(dpi, 600);
}

TEST_F(OptionRowFrames, ClosedDropDownsNameOutOfRangeValuesByTheirFallback) {
    struct Case {
        std::function<void(std::uint8_t&)> draw;
        std::uint8_t value;
        std::string_view closed;
    };
    // The rows mix valid values with values past the end, such as 7 and 200, which read as the
    // last choice.
    const Case cases[] = {
        {[](std::uint8_t& v) { two_sided_combo(v); }, 7, "Flip on short edge"},
        {[](std::uint8_t& v) { two_sided_combo(v); }, 1, "Flip on long edge"},
        {[](std::uint8_t& v) { navigation_combo(v); }, 3, "Attachments"},
        {[](std::uint8_t& v) { page_layout_combo(v); }, 200, "Two-Up Continuous (Cover Page)"},
        {[](std::uint8_t& v) { redaction_font_combo(v); }, 1, "Times Roman"},
    };
    for (const Case& c : cases) {
        std::uint8_t value = c.value;
        frame([&] { c.draw(value); });
        const WidgetNode* combo = node_with_role(tree, "ComboBox");
        // Stops here if no drop-down was drawn, since the next line dereferences the pointer.
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->value, c.closed);
        EXPECT_EQ(value, c.value);  // drawing alone never changes the stored value
    }
}

TEST_F(OptionRowFrames, TheNavigationListNamesThePanelWithThePage) {
    std::uint8_t value = 1;
    auto draw = [&] { navigation_combo(value); };
    frame(draw);
    frame(draw, {{WidgetAction::Click, node_with_role(tree, "ComboBox")->id}});
    frame(draw);
    ASSERT_EQ(labelled("Layers Panel and Page").size(), 1u);
    frame(draw, {{WidgetAction::Click, only("Layers Panel and Page").id}});
    // The entry's place in the list is not checked, only that choosing it stores 4.
    EXPECT_EQ(value, 4);
}

TEST_F(OptionRowFrames, TheOpenToPageIsShownOneBasedWithinTheDocument) {
    struct Case {
        std::uint64_t index, pages;
        std::string_view shown, of;
    };
    // The largest index would wrap to 0 if one were simply added; it must show the last page, 3.
    // With no pages the field still shows 1.
    const Case cases[] = {
        {4, 10, "5", "of 10"}, {0, 0, "1", "of 0"}, {~std::uint64_t{0}, 3, "3", "of 3"}};
    for (const Case& c : cases) {
        std::uint64_t index = c.index;
        frame([&] { open_to_page_row(index, c.pages); });
        EXPECT_EQ(node_with_role(tree, "Slider")->value, c.shown) << c.index;
        EXPECT_EQ(labelled(c.of).size(), 1u) << c.of;
        // The limit applies to the display alone, so a stored index past the end survives drawing.
        EXPECT_EQ(index, c.index);  // only a change in the field moves it
    }
}

TEST_F(OptionRowFrames, TwoSidedChoicesAreListedAndChosenByClick) {
    std::uint8_t value = 0;
    bool changed = false;
    auto draw = [&] { changed = two_sided_combo(value); };
    frame(draw);
    EXPECT_EQ(only("Two-sided").value, "Off");
    frame(draw, {{WidgetAction::Click, only("Two-sided").id}});
    // A frame without input between the clicks, so that the opened list's entries are in the tree
    // before they are looked up.
    frame(draw);
    for (const std::string_view entry : {"Off", "Flip on long edge", "Flip on short edge"})
        EXPECT_EQ(labelled(entry).size(), 1u) << entry;
    frame(draw, {{WidgetAction::Click, only("Flip on short edge").id}});
    EXPECT_TRUE(changed);
    EXPECT_EQ(value, 2);
}

// Zero stands for a size never set, and unlike the drop-downs this row replaces it while drawing.
// A size that was set, even a small one such as 9, is left alone.
TEST_F(OptionRowFrames, AWatermarkSizeNeverSetIsShownAndStoredAs72) {
    double points = 0;
    frame([&] { watermark_size_row(points, true); });
    EXPECT_EQ(points, 72);
    EXPECT_EQ(node_with_role(tree, "Slider")->value.value_or(""), "72");
    EXPECT_EQ(labelled("Size").size(), 2u);  // the label and the field's name
    points = 9;
    frame([&] { watermark_size_row(points, true); });
    EXPECT_EQ(points, 9);
    // Fitted to the page, the field is greyed but still shows the size.
    frame([&] { watermark_size_row(points, false); });
    // The node is looked up afresh after the frame. Greying blocks input but must not hide or
    // reset the 9.
    EXPECT_TRUE(node_with_role(tree, "Slider")->disabled);
    EXPECT_EQ(node_with_role(tree, "Slider")->value.value_or(""), "9");
}

}  // namespace
}  // namespace folionix::ui::widgets
