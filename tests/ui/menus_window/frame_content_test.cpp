// Which view a document tab's page area shows while two documents are compared, in headless
// frames of the whole window.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <string>

#include "engine/document_fixtures.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/compare_view.hpp"
#include "ui/window/frame_input.hpp"
#include "ui/window/tab_view.hpp"
#include "ui/window/window_commands.hpp"

namespace folionix::ui {
namespace {

class FrameContentFrames : public ::testing::Test {
  protected:
    FrameContentFrames() {
        folionix::testing::create_headless_toolkit(ImVec2(1400, 900));
        app_.settings.docking_left_open = false;
    }
    ~FrameContentFrames() override {
        app_.tab_views.clear();
        ImGui::DestroyContext();
    }

    void frame() {
        time_ += 0.05;
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 0.05f;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        ImGui::NewFrame();
        widgets::registry().begin_frame({});
        FrameInput input;
        input.time = time_;
        WindowCommands commands;
        app_.update(input, commands);
        app_.ui(input, commands);
        ImGui::Render();
        widgets::registry().end_frame();
    }
    void open(const std::string& name) {
        engine::testing::FixtureSpec spec;
        spec.pages = 2;
        const cos::SharedBuffer built = engine::testing::build_fixture(spec);
        app_.new_documents->push({name, {built->bytes().begin(), built->bytes().end()}});
        frame();
        frame();
    }

    App app_;
    double time_ = 0;
};

TEST_F(FrameContentFrames, OnlyTheNewFilesTabShowsBothAndOnlyWhileTheOtherIsOpen) {
    open("old.pdf");
    open("new.pdf");
    ASSERT_EQ(app_.tabs.size(), 2u);
    const std::uint64_t old_id = app_.tabs[0].document_id;
    const std::uint64_t new_id = app_.tabs[1].document_id;

    compare::start_comparison(app_, old_id, new_id, 1400);
    app_.active_tab = 1;
    EXPECT_EQ(compare::side_by_side_tabs(app_), (std::pair<std::size_t, std::size_t>{0, 1}));
    app_.active_tab = 0;
    EXPECT_FALSE(compare::side_by_side_tabs(app_)) << "the old file's tab shows its own view";

    // A document compared with itself shows its own view, and the comparison stays.
    compare::start_comparison(app_, new_id, new_id, 1400);
    app_.active_tab = 1;
    frame();
    EXPECT_FALSE(compare::side_by_side_tabs(app_));
    EXPECT_TRUE(app_.compare);

    // Closing the other file ends the comparison; its tab returns to its own view.
    compare::start_comparison(app_, old_id, new_id, 1400);
    app_.tabs.erase(app_.tabs.begin());
    app_.active_tab = 0;
    frame();
    EXPECT_FALSE(app_.compare);
    EXPECT_FALSE(compare::side_by_side_tabs(app_));
}

}  // namespace
}  // namespace folionix::ui
