#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/window/widgets/format_toolbar.hpp"
#include "ui/window/widgets/organise_rows.hpp"

namespace folionix::ui {
namespace {

class PanelBodies : public testing_frames::ToolkitFrames {
protected:
    void click(std::string_view label, const std::function<void()>& body) {
        frame(body);
        const std::uint64_t id = only(label).id;
        frame(body, {{WidgetAction::Click, id}});
    }
};

TEST_F(PanelBodies, OrganiseEntriesLeaveRequestsAndAGreyedGroupLeavesNone) {
    page_ops::PageRequest request;
    request.set(page_ops::PageRequest::queue_edit);
    request.edit = engine::EditOp{engine::EditOp::DeletePages{{0}}};
    click("Replace", [&] { page_ops::page_operation_rows(true, 4, request); });
    // The waiting edit goes with the request it belonged to.
    EXPECT_EQ(request.code, page_ops::PageRequest::replace_pages);
    EXPECT_FALSE(request.edit);
    click("Split", [&] { page_ops::page_operation_rows(true, 4, request); });
    EXPECT_EQ(request.code, page_ops::PageRequest::split);
    click("Rotate clockwise", [&] { page_ops::page_operation_rows(true, 4, request); });
    EXPECT_EQ(request.code, page_ops::PageRequest::run_command);
    EXPECT_EQ(request.command, "page.rotate");

    page_ops::PageRequest locked;
    for (std::string_view entry : {"Replace", "Split", "Insert", "Rotate counterclockwise"}) {
        click(entry, [&] { page_ops::page_operation_rows(false, 4, locked); });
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
    click("Center", body);
    EXPECT_EQ(align, content::TextAlign::Centre);
}

}  // namespace
}  // namespace folionix::ui
