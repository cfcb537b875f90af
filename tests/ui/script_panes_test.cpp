/*
 * Draws the script dialogs' panes in simulated frames and checks their sizes, scrolling and edits.
 * The fixture finds a pane's ImGui window by name, so a test can read its size and scroll position
 * directly. Pane functions work on data the test owns, such as the console lines, the script being
 * edited and the name, and that data carries over between frames. Several checks draw more than
 * one frame first, because ImGui lays out a scroll box from the content measured in the frame
 * before.
 */
#include "ui/dialogs/script_panes.hpp"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::dialogs {
namespace {

class ScriptPaneFrames : public testing_frames::ToolkitFrames {
  protected:
    // The scroll box whose name holds `id` (the toolkit names a child after its parent).
    static ImGuiWindow* pane(std::string_view id) {
        // Searches all windows the context knows and returns the first child window that matches,
        // or null if the pane was never drawn. ImGui keeps its window objects between frames, so a
        // test can hold on to the pointer.
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if ((window->Flags & ImGuiWindowFlags_ChildWindow) &&
                std::string_view(window->Name).find(id) != std::string_view::npos) {
                return window;
            }
        }
        return nullptr;
    }
    void console(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            frame([&] { js_console_output_pane(lines, theme::palette_for(false)); });
        }
    }
    void add_lines(int count) {
        // Numbering continues from the current line count, so lines added in later calls have new
        // texts.
        for (int i = 0; i < count; ++i)
            lines.push_back("line " + std::to_string(lines.size()));
    }

    std::vector<std::string> lines;
};

TEST_F(ScriptPaneFrames, TheConsoleKeepsItsSmallestHeightGrowsThenScrollsAndFollowsTheNewest) {
    console();
    EXPECT_EQ(labelled("Output appears here.").size(), 1u);
    add_lines(1);
    console();
    ImGuiWindow* box = pane("js-console-output");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Size.y, kConsoleOutputMinHeight) << "a few lines keep the smallest box";
    EXPECT_FLOAT_EQ(box->WindowPadding.y, 8) << "framed with an 8-point margin";

    add_lines(60);
    // With 61 lines the content outgrows the largest box. The extra frame lets the new content
    // height be measured before the scroll position is compared with its maximum.
    console(3);
    EXPECT_FLOAT_EQ(box->Size.y, kConsoleOutputMaxHeight);
    EXPECT_GT(box->ScrollMax.y, 0);
    EXPECT_FLOAT_EQ(box->Scroll.y, box->ScrollMax.y) << "kept at the newest line";
    add_lines(5);
    console(3);
    EXPECT_FLOAT_EQ(box->Scroll.y, box->ScrollMax.y);

    // Scrolled up by the person: new lines leave the view where it is...
    ImGui::SetScrollY(box, 10);
    // SetScrollY only records a target that the next frame applies. Without this frame the new
    // lines would arrive while the view still counts as being at the end.
    console(1);
    add_lines(5);
    console(3);
    EXPECT_FLOAT_EQ(box->Scroll.y, 10);
    // ...until it is at the end again.
    ImGui::SetScrollY(box, box->ScrollMax.y);
    // Again the scroll has to land before lines are added, so that the pane finds itself at the
    // end and starts following once more.
    console(1);
    add_lines(5);
    console(3);
    EXPECT_FLOAT_EQ(box->Scroll.y, box->ScrollMax.y);
}

TEST_F(ScriptPaneFrames, ChoosingAScriptCopiesItIntoTheOneBeingEditedAndTheListStopsGrowing) {
    std::vector<DocumentScript> scripts;
    DocumentScript editing;
    auto list = [&] {
        frame([&] { doc_js_list_pane(scripts, theme::palette_for(false), editing); });
    };
    list();
    EXPECT_EQ(labelled("This document has no document-level scripts.").size(), 1u);

    for (int i = 0; i < 20; ++i) {
        scripts.push_back({"script" + std::to_string(i), "app.alert(" + std::to_string(i) + ");"});
    }
    list();
    // The second frame sizes the box from the twenty rows measured in the first.
    list();
    ImGuiWindow* box = pane("doc-js-script-list");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Size.y, kScriptListMaxHeight);
    // The id comes from the tree of the previous frame, because the arguments are evaluated before
    // the new frame is drawn.
    frame([&] { doc_js_list_pane(scripts, theme::palette_for(false), editing); },
          {{WidgetAction::Click, only("script2").id}});
    EXPECT_EQ(editing.name, "script2");
    EXPECT_EQ(editing.text, "app.alert(2);");
}

TEST_F(ScriptPaneFrames, TheNameFieldTakesANameOfAnyLength) {
    std::string name = "init";
    auto row = [&](std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        frame([&] { doc_js_name_row(name); }, std::move(actions));
    };
    row();
    EXPECT_EQ(labelled("Script Name:").size(), 1u);
    std::uint64_t field = 0;
    // The input is found by its role, and the loop leaves field at 0 if there is none, which the
    // assertion below catches.
    for (const auto& [id, node] : tree.nodes) {
        if (node.role == "TextInput")
            field = id;
    }
    ASSERT_NE(field, 0u);
    row({{WidgetAction::Focus, field}});
    row();
    const std::string typed(600, 'n');
    // Characters wait in ImGui's input queue until the next frame, so name changes only after the
    // following row(). If the old four letters survived, its length would be 604.
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    row();
    EXPECT_EQ(name.size(), 600u) << "focus selects the old name; the typing replaces it";
}

}  // namespace
}  // namespace folionix::ui::dialogs
