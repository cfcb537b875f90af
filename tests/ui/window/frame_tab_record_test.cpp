#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "support/app_frame.hpp"
#include "support/document_frames.hpp"
#include "ui/canvas/tools/rectangle_tools.hpp"

namespace folionix::ui {
namespace {

using FrameTabRecord = folionix::testing::DocumentFrames;

// A command the page view runs in its frame may add a tab, which moves every tab's record: the
// view's state still lands in its own tab's record afterwards.
TEST_F(FrameTabRecord, ACommandThatAddsATabMidFrameLeavesTheViewStateInItsTabsRecord) {
    open("structure/lin1.pdf");
    if (HasFatalFailure()) return;
    const std::uint64_t shown = app.tabs[0].document_id;
    ASSERT_GT(doc().pages.size(), 4u);
    app.run_command = [](App& app, std::string_view id) {
        if (id != "page.boxes") return;
        // As a command that opens a document in a tab of its own, past the list's storage.
        settings::DocumentTab added;
        added.document_id = app.tabs[0].document_id + 1000;
        const std::size_t grown = app.tabs.capacity() + 1;
        while (app.tabs.size() < grown) app.tabs.push_back(added);
    };
    // A double click with the crop tool goes to its page and opens the page boxes.
    view().tab.tools.rectangle_request = canvas::CropDialogRequest{4};
    folionix::testing::app_frame(app, time_);
    ASSERT_EQ(app.tabs[0].document_id, shown);
    EXPECT_EQ(app.tabs[0].current_page, 4u);
    folionix::testing::app_frame(app, time_);
    EXPECT_EQ(view().tab.current_page, 4u) << "the next frame took the record's old page back";
}

}  // namespace
}  // namespace folionix::ui
