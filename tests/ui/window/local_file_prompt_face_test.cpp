// The local-file prompt draws the path it asks about in the monospaced face, and its messages
// in the body face, read from the glyphs of a rendered frame.
#include <gtest/gtest.h>
#include <imgui.h>

#include "support/interface_font_frames.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/dialogs/prompts/prompt_contents.hpp"

namespace folionix::ui {
namespace {

using theme::FontFamily;

// Whether the last frame drew the font's own glyph for `c`: a glyph's first vertex carries its
// top-left texture coordinate, which no other font of the atlas shares.
bool drawn(const ImFont& font, char c) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    if (glyph == nullptr || data == nullptr) return false;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) return true;
        }
    }
    return false;
}

class LocalFilePromptFace : public folionix::testing::InterfaceFontFrames {
  protected:
    LocalFilePromptFace()
        : InterfaceFontFrames(ImVec2(800, 600), folionix::testing::FontFallbacks::None) {}
};

TEST_F(LocalFilePromptFace, PathIsMonospacedMessagesAreNot) {
    if (IsSkipped() || HasFatalFailure()) return;
    std::uint8_t answer = dialogs::no_answer;
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImGui::SetNextWindowSize(ImVec2(420, 300));
        ImGui::Begin("prompt");
        // 'Q' and 'Z' are in the path only; 'y' and 'g' in the messages only.
        dialogs::linked_pdf_prompt_content(theme::palette(), "/home/QZ/QZ.pdf", answer);
        ImGui::End();
        ImGui::Render();
    }
    const ImFont& mono = *theme::font(FontFamily::Monospace, 13);
    const ImFont& body = *theme::font(FontFamily::Proportional, 13);
    ASSERT_NE(&mono, &body);
    EXPECT_TRUE(drawn(mono, 'Q'));
    EXPECT_TRUE(drawn(mono, 'Z'));
    EXPECT_FALSE(drawn(body, 'Q'));
    EXPECT_TRUE(drawn(body, 'y'));
    EXPECT_FALSE(drawn(mono, 'y'));
}

}  // namespace
}  // namespace folionix::ui
