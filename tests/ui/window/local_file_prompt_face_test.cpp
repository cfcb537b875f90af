// The local-file prompt draws the path it asks about in the monospaced face, and its messages
// in the body face, read from the glyphs of a rendered frame; the prompts outline a framed box
// the pointer is on and the field being typed in, read from the frame's vertices.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/interface_font_frames.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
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

// The positions of the last frame's vertices in `colour` (packed, as the toolkit draws it).
std::vector<ImVec2> vertices_in(std::uint32_t colour) {
    std::vector<ImVec2> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col == colour) found.push_back(v.pos);
        }
    }
    return found;
}

class PromptOutlines : public folionix::testing::InterfaceFontFrames {
  protected:
    PromptOutlines()
        : InterfaceFontFrames(ImVec2(800, 600), folionix::testing::FontFallbacks::None) {}

    void frames(ImVec2 pointer, const std::function<void()>& content) {
        for (int frame = 0; frame < 3; ++frame) {
            ImGui::GetIO().MousePos = pointer;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(480, 500));
            ImGui::Begin("prompt", nullptr, ImGuiWindowFlags_NoTitleBar);
            content();
            ImGui::End();
            ImGui::Render();
        }
    }
};

TEST_F(PromptOutlines, BoxUnderThePointerIsOutlinedInTheSecondaryTextColour) {
    if (IsSkipped() || HasFatalFailure()) return;
    const theme::Palette p = theme::palette();
    std::uint8_t answer = dialogs::no_answer;
    const auto prompt = [&] { dialogs::linked_pdf_prompt_content(p, "/home/a/b.pdf", answer); };
    // Nothing else in this prompt is drawn in that colour.
    frames(ImVec2(700, 550), prompt);
    EXPECT_TRUE(vertices_in(theme::packed(p.text_secondary)).empty());
    // The path box lies under the title and the first message line.
    frames(ImVec2(240, 70), prompt);
    const auto outline = vertices_in(theme::packed(p.text_secondary));
    ASSERT_FALSE(outline.empty()) << "no hover outline";
    const auto [left, right] = std::minmax_element(
        outline.begin(), outline.end(), [](ImVec2 a, ImVec2 b) { return a.x < b.x; });
    EXPECT_LT(left->x, 40) << "the outline spans the box";
    EXPECT_GT(right->x, 440);
}

TEST_F(PromptOutlines, PasswordFieldTakingTheKeysIsOutlinedInTheAccent) {
    if (IsSkipped() || HasFatalFailure()) return;
    const theme::Palette p = theme::palette();
    std::uint8_t answer = dialogs::no_answer;
    std::string password;
    frames(ImVec2(700, 550), [&] {
        dialogs::password_prompt_content(p, "Password required", "a.pdf is protected.", password,
                                         std::nullopt, "Open", answer);
    });
    // The icon above and the primary "Open" pill below are in the accent too: the field's outline
    // is what lies between them.
    const auto accent = vertices_in(theme::packed(p.accent));
    ASSERT_FALSE(accent.empty());
    const float pill_bottom =
        std::max_element(accent.begin(), accent.end(), [](ImVec2 a, ImVec2 b) { return a.y < b.y; })
            ->y;
    const auto between = std::count_if(accent.begin(), accent.end(), [&](ImVec2 v) {
        return v.y > 40 && v.y < pill_bottom - 30;
    });
    EXPECT_GT(between, 0) << "no focus outline on the field";
}

TEST_F(PromptOutlines, TogglesRestOnTheHoverFillAndTextFieldsOnTheInputFill) {
    if (IsSkipped() || HasFatalFailure()) return;
    struct Item {
        const char* what;
        ImVec2 min, max;
        bool toggle;
    };
    for (const bool dark : {false, true}) {
        theme::apply(dark);
        const theme::Palette p = theme::palette();
        std::vector<Item> items;
        bool ticked = false;
        std::uint8_t choice = 0;
        std::string text = "x";
        // The pointer away from every item: each shows its fill at rest.
        frames(ImVec2(700, 550), [&] {
            items.clear();
            const dialogs::PromptStyle style(p);
            const auto keep = [&](const char* what, bool toggle) {
                items.push_back({what, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), toggle});
            };
            widgets::checkbox("Tick", &ticked);
            keep("check box", true);
            widgets::radio_button("One", true);
            keep("radio button", true);
            widgets::choice_value("Two", choice, 1);
            keep("option", true);
            widgets::input_text("##field", text);
            keep("text field", false);
        });
        theme::apply(false);
        const auto inside = [](const Item& item, std::uint32_t colour) {
            const auto found = vertices_in(colour);
            return std::count_if(found.begin(), found.end(), [&](ImVec2 v) {
                return v.x >= item.min.x && v.x <= item.max.x && v.y >= item.min.y &&
                       v.y <= item.max.y;
            });
        };
        for (const Item& item : items) {
            const std::uint32_t fill = theme::packed(item.toggle ? p.hover_bg : p.input_bg);
            const std::uint32_t other = theme::packed(item.toggle ? p.input_bg : p.hover_bg);
            const char* theme_name = dark ? " (dark)" : " (light)";
            EXPECT_GT(inside(item, fill), 0) << item.what << theme_name;
            EXPECT_EQ(inside(item, other), 0) << item.what << theme_name;
        }
    }
}

TEST_F(PromptOutlines, ButtonRowIsTheInteractionHeightUnderTheStyle) {
    if (IsSkipped() || HasFatalFailure()) return;
    const theme::Palette p = theme::palette();
    // Outside the style, also right after it, the row is as high as its pills.
    for (const auto& [styled, height] : {std::pair{true, 30.0f}, std::pair{false, 28.0f}}) {
        float drawn_height = 0;
        frames(ImVec2(700, 550), [&] {
            std::optional<dialogs::PromptStyle> style;
            if (styled)
                style.emplace(p);
            const float top = ImGui::GetCursorScreenPos().y;
            bool clicked = false;
            dialogs::ok_button(clicked);
            drawn_height = ImGui::GetItemRectMax().y - top;
        });
        EXPECT_FLOAT_EQ(drawn_height, height) << (styled ? "styled" : "plain");
    }
}

// The dialogs under the style draw their controls through the widget layer, which outlines them.
TEST_F(PromptOutlines, ControlsUnderThePointerAreOutlinedInTheSecondaryTextColour) {
    if (IsSkipped() || HasFatalFailure()) return;
    const theme::Palette p = theme::palette();
    struct Item {
        const char* what;
        ImVec2 min, max;
    };
    std::vector<Item> items;
    bool ticked = false;
    std::uint8_t choice = 0;
    std::string text = "x";
    const auto content = [&] {
        items.clear();
        const dialogs::PromptStyle style(p);
        const auto keep = [&](const char* what) {
            items.push_back({what, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
        };
        widgets::checkbox("Tick", &ticked);
        keep("check box");
        widgets::choice_value("Two", choice, 1);
        keep("option");
        widgets::input_text("##field", text);
        keep("text field");
    };
    const auto outlined = [&](const Item& item) {
        const auto found = vertices_in(theme::packed(p.text_secondary));
        return std::count_if(found.begin(), found.end(), [&](ImVec2 v) {
            return v.x >= item.min.x - 1 && v.x <= item.max.x + 1 && v.y >= item.min.y - 1 &&
                   v.y <= item.max.y + 1;
        });
    };
    frames(ImVec2(700, 550), content);
    const std::vector<Item> placed = items;
    for (const Item& item : placed)
        EXPECT_EQ(outlined(item), 0) << item.what << ", pointer away";
    for (const Item& item : placed) {
        frames(ImVec2(item.min.x + 6, (item.min.y + item.max.y) / 2), content);
        EXPECT_GT(outlined(item), 0) << item.what << ", pointer on it";
    }
}

}  // namespace
}  // namespace folionix::ui
