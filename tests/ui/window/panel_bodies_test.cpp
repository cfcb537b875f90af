/*
 * Draws the page-operation rows and the format toolbar one frame at a time, clicks their widgets
 * by label and reads what the clicks leave behind. The bodies capture their request, targets and
 * style values by reference, so state carries over from one click to the next and the order of the
 * clicks matters.
 */
#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/window/widgets/format_toolbar.hpp"
#include "ui/window/widgets/organise_rows.hpp"

namespace folionix::ui {
namespace {

class PanelBodies : public testing_frames::ToolkitFrames {
protected:
    // Runs the body twice: the first frame yields the widget's id from its label, the second draws
    // it again with a Click on that id. The body must therefore draw the same widget in both
    // frames.
    void click(std::string_view label, const std::function<void()>& body) {
        frame(body);
        const std::uint64_t id = only(label).id;
        frame(body, {{WidgetAction::Click, id}});
    }
};

TEST_F(PanelBodies, PageOperationsLeaveOneRequestAndAGreyedBlockLeavesNone) {
    using Op = engine::EditOp;
    const std::vector<engine::PageInfo> geometry = {{.x1 = 612, .y1 = 792},
                                                    {.x1 = 595, .y1 = 842}};
    page_ops::PageTargets targets{{0, 1}, 1, 3, geometry};
    page_ops::PageRequest request;
    const auto block = [&] { page_ops::page_operation_rows(true, targets, request); };

    click("Rotate counterclockwise", block);
    // ASSERT, since request.edit is dereferenced next and not every code fills it: Replace below
    // leaves it empty.
    ASSERT_EQ(request.code, page_ops::PageRequest::queue_edit);
    const auto* rotate = std::get_if<Op::RotatePages>(&request.edit->data);
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->degrees, -90);
    EXPECT_EQ(rotate->pages, targets.pages);
    click("Delete pages (Delete)", block);
    ASSERT_TRUE(std::holds_alternative<Op::DeletePages>(request.edit->data));
    EXPECT_EQ(std::get<Op::DeletePages>(request.edit->data).pages, targets.pages);
    // The waiting edit goes with the request it belonged to.
    click("Replace", block);
    EXPECT_EQ(request.code, page_ops::PageRequest::replace_pages);
    EXPECT_FALSE(request.edit);
    click("Extract pages to a new document", block);
    EXPECT_EQ(request.code, page_ops::PageRequest::extract_pages);

    // The Insert menu's blank page follows the target page and takes its size.
    click("Insert", block);
    // The click on Insert opens the menu; another frame passes before its entry is looked up.
    frame(block);
    click("Insert a blank page after the selection", block);
    ASSERT_EQ(request.code, page_ops::PageRequest::queue_edit);
    ASSERT_TRUE(std::holds_alternative<Op::InsertBlankPage>(request.edit->data));
    const auto& blank = std::get<Op::InsertBlankPage>(request.edit->data);
    // The selection {0, 1} ends at page 1, so the blank goes in at 1 + 1 = 2 with the 842 height
    // of geometry[1], not the 792 of geometry[0].
    EXPECT_EQ(blank.at, 2u);
    EXPECT_DOUBLE_EQ(blank.height, 842);

    // A document keeps at least one page.
    targets.pages = {0, 1, 2};
    // The lambda sees the new selection by reference, but only() needs a frame drawn with it.
    frame(block);
    EXPECT_TRUE(only("Delete pages (Delete)").disabled);
    EXPECT_FALSE(only("Rotate clockwise").disabled);

    // A fresh request, because the one above still holds the code of its last click.
    page_ops::PageRequest locked;
    for (std::string_view entry :
         {"Replace", "Split", "Insert", "Rotate counterclockwise", "Extract pages to a new document"}) {
        click(entry, [&] { page_ops::page_operation_rows(false, targets, locked); });
        EXPECT_TRUE(only(entry).disabled) << entry;
    }
    EXPECT_EQ(locked.code, page_ops::PageRequest::none);
}

TEST_F(PanelBodies, FormatToolbarTogglesLettersAndSetsTheAlignment) {
    bool bold = false, italic = true;
    content::TextAlign align = content::TextAlign::Left;
    const auto body = [&] { content::format_toolbar(bold, italic, align); };
    click("B", body);
    EXPECT_TRUE(bold);
    click("B", body);
    EXPECT_FALSE(bold);
    click("I", body);
    EXPECT_FALSE(italic);
    click("Justify", body);
    EXPECT_EQ(align, content::TextAlign::Justify);
    click("Justify", body);  // the selected one again: unchanged
    EXPECT_EQ(align, content::TextAlign::Justify);
    click("Centre", body);  // the button's own word, spelt as the toolbar spells it
    EXPECT_EQ(align, content::TextAlign::Centre);
}

}  // namespace
}  // namespace folionix::ui
