// Typing into a paragraph the Edit text tool was asked to open, before it can be shown: its
// page's font program is far too large to read within a frame.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/app_frame.hpp"
#include "support/command_output.hpp"
#include "support/document_frames.hpp"
#include "support/many_glyph_type1.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/save_support.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;

class EarlyParagraphTyping : public folionix::testing::DocumentFrames {
protected:
    EarlyParagraphTyping() : DocumentFrames(ImVec2(1200, 1000)) {
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnter;
    }

    static constexpr int kEnter = 257;

    void frame() { folionix::testing::app_frame(app, time_); }
    bool frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

// The words and the Enter come in the very frames the paragraph is asked for, while its
// 65,000-glyph Type 1 font is still being read: once it opens they are its text, Ctrl+Enter
// commits them, and the saved file holds them.
TEST_F(EarlyParagraphTyping, KeysTypedWhileTheFontsAreReadGoIntoTheParagraph) {
    // The preview fonts are the process's: a document id no other test's session gave.
    for (int i = 0; i < 3000; ++i) app.engine.next_document_id();
    open_document("heavy.pdf", folionix::testing::many_glyph_type1_pdf(65000, "Hello World"));
    app.quick_tool = {settings::QuickTool::Kind::EditText, 0, 0};
    view().tab.tools.paragraphs.open = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    ImGui::GetIO().AddInputCharactersUTF8(" Zebra");
    frame();
    EXPECT_FALSE(view().text_edit) << "the font was read within the frame: nothing held";
    ImGui::GetIO().KeyCtrl = true;
    ImGui::GetIO().KeysDown[kEnter] = true;
    frame();
    ImGui::GetIO().KeysDown[kEnter] = false;
    ImGui::GetIO().KeyCtrl = false;

    ASSERT_TRUE(frames_until([&] { return !doc().undo.empty() && !view().text_edit; }))
        << "the paragraph " << (view().text_edit ? "still open" : "never committed");
    EXPECT_EQ(doc().undo.back().label, "Edit text");

    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
    const fs::path out =
        fs::temp_directory_path() / ("folionix-early-typing-" + std::to_string(::getpid()) + ".pdf");
    ASSERT_TRUE(files::save_to_path(app, app.tabs[0].document_id, out, false));
    ASSERT_TRUE(frames_until([&] { return !doc().modified; })) << app.status_text.value_or("");
    const std::string text =
        folionix::testing::command_output("pdftotext '" + out.string() + "' - 2>/dev/null");
    fs::remove(out);
    EXPECT_NE(text.find("Hello World Zebra"), std::string::npos) << text;
}

}  // namespace
}  // namespace folionix::ui
