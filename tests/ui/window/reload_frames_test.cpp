#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "support/app_frame.hpp"
#include "support/document_fixtures.hpp"
#include "support/document_frames.hpp"
#include "ui/menus/view_toolbar.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui {
namespace {

std::vector<std::uint8_t> pdf_of(int pages) {
    engine::testing::FixtureSpec spec;
    spec.pages = pages;
    const cos::SharedBuffer built = engine::testing::build_fixture(spec);
    return {built->bytes().begin(), built->bytes().end()};
}

class ReloadFrames : public folionix::testing::DocumentFrames {
protected:
    void frame() { folionix::testing::app_frame(app, time_); }
    // Frames until `done` holds; the renderer answers in its own time.
    template <typename Done>
    bool frames_until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

// A file changed on disk and taken again: the view stays where the user was reading, with the
// same zoom and history; the page count is the new file's; the page's old
// image stays on screen until its new one arrives.
TEST_F(ReloadFrames, AReloadedFileKeepsTheViewAndTakesTheNewPages) {
    open_document("live.pdf", pdf_of(6));
    view().tab.jump_to(3);
    view().tab.zoom_about_centre(1.5f);
    ASSERT_TRUE(frames_until([&] { return view().tab.page_texture(3).has_value(); }));
    const std::vector<std::uint64_t> back = view().tab.back_history;
    ASSERT_FALSE(back.empty());
    const float zoom = view().tab.zoom;

    ASSERT_TRUE(files::reload_document(app, 0, cos::make_buffer(pdf_of(9))));
    EXPECT_TRUE(view().tab.page_texture(3).has_value()) << "the old image until the new one";
    EXPECT_EQ(view().tab.page_count, 9u);
    for (int i = 0; i < 3; ++i) frame();

    const DocumentTab& tab = view().tab;
    EXPECT_EQ(doc().page_count(), 9u);
    EXPECT_EQ(app.tabs[0].page_count, 9u);
    EXPECT_EQ(tab.page_count, 9u);
    EXPECT_EQ(tab.current_page, 3u);
    EXPECT_EQ(app.tabs[0].current_page, 3u);
    EXPECT_EQ(tab.zoom, zoom);
    EXPECT_EQ(tab.back_history, back);
    EXPECT_EQ(tab.page_field_text, "4");
}

// The page field that still holds the keyboard when its file is taken again selects its whole
// text on the next frame, so the next keystroke types over it; a click into it does not.
TEST_F(ReloadFrames, APageFieldBeingTypedInSelectsItsTextAfterAReload) {
    open_document("live.pdf", pdf_of(6));
    run_window_command(app, "view.focus_page_input");
    for (int i = 0; i < 3; ++i) frame();
    const ImGuiID field = menus::page_field_id(app.tabs[0].document_id);
    ASSERT_EQ(ImGui::GetActiveID(), field);
    ImGui::GetIO().AddInputCharacter('5');
    frame();
    const ImGuiInputTextState* typing = ImGui::GetInputTextState(field);
    ASSERT_NE(typing, nullptr);
    ASSERT_FALSE(typing->HasSelection()) << "typed over: the cursor follows the 5";

    ASSERT_TRUE(files::reload_document(app, 0, cos::make_buffer(pdf_of(9))));
    frame();
    ASSERT_EQ(ImGui::GetActiveID(), field);
    typing = ImGui::GetInputTextState(field);
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(typing->HasSelection());
    EXPECT_EQ(typing->GetCursorPos(), typing->CurLenW) << "cursor at the end";
    EXPECT_FALSE(view().tab.select_page_input) << "once, not every frame";
}

}  // namespace
}  // namespace folionix::ui
