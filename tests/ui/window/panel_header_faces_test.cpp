// The header rows of two small floating panels in the interface's own faces, read from the
// vertices of a rendered frame: the progress toast's percentage and Cancel, the comment
// composer's author and caption; the view toolbar's fields and the command search's texts.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <optional>

#include "support/document_fixtures.hpp"
#include "support/interface_font_frames.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/palette/command_palette.hpp"
#include "ui/window/frame/palette_window.hpp"
#include "ui/window/frame/title_area.hpp"
#include "ui/window/menus/view_toolbar.hpp"
#include "ui/window/frame/toasts.hpp"

namespace folionix::ui {
namespace {

using theme::FontFamily;

// Where the last frame drew the font's glyph for `c` (its top-left corner) and in which colour;
// none when the glyph was not drawn. A glyph's first vertex carries its top-left texture
// coordinate, which no other font of the atlas shares.
struct DrawnGlyph {
    float x = 0;
    ImU32 colour = 0;
};
std::optional<DrawnGlyph> drawn(const ImFont& font, char32_t c) {
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    if (glyph == nullptr || data == nullptr) return std::nullopt;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) return DrawnGlyph{v.pos.x, v.col};
        }
    }
    return std::nullopt;
}

class PanelHeaderFaces : public folionix::testing::InterfaceFontFrames {
  protected:
    PanelHeaderFaces()
        : InterfaceFontFrames(ImVec2(1200, 900), folionix::testing::FontFallbacks::Installed) {}

    // A window that sizes itself is hidden on its first frame: the second one is read.
    // Returns the cancel flag as the last frame left it, seeded true: a frame without a click
    // clears it when the job shows Cancel.
    static bool toast_frames(const toasts::ToastJob& job, const toasts::ProgressLook& look) {
        bool cancel = true;
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            ImGui::Begin("toast");
            cancel = true;
            toasts::progress_toast_body(job, 1200, job.fraction, look, cancel);
            ImGui::End();
            ImGui::Render();
        }
        return cancel;
    }

    static void composer_frames(std::string_view author) {
        canvas::CommentComposer composer;
        composer.focus_requested = false;
        FrameInput input;
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            canvas::comment_composer_window(composer, {100, 100}, 1, input, author);
            ImGui::Render();
        }
    }
};

// The percentage is the medium face at 70 % of the title's colour; Cancel is the medium face
// in the title's full colour.
TEST_F(PanelHeaderFaces, ProgressPercentAndCancelAreInTheMediumFace) {
    toasts::ProgressLook look;
    look.text_colour = 0x204080ff;
    EXPECT_FALSE(toast_frames({"Recognizing text", 0.5f, true}, look))
        << "a frame without a click left a cancel request standing";
    const ImFont& medium = *theme::font(FontFamily::Medium, 12);
    const ImFont& body = *theme::font(FontFamily::Proportional, 13);
    ASSERT_NE(&medium, &body);

    const ImU32 full = IM_COL32(0x20, 0x40, 0x80, 0xff);
    const ImU32 seventy = IM_COL32(0x20, 0x40, 0x80, 179);  // 255 x 0.7 = 178.5, rounded
    const auto title = drawn(body, 'R');
    ASSERT_TRUE(title);
    EXPECT_EQ(title->colour, full);
    const auto percent = drawn(medium, '%');
    ASSERT_TRUE(percent) << "the percentage is not in the medium face";
    EXPECT_EQ(percent->colour, seventy);
    EXPECT_FALSE(drawn(body, '%'));
    // The percentage ends at the row's right end, 340 points from where the title starts.
    const ImFontGlyph& r = *body.FindGlyphNoFallback('R');
    const ImFontGlyph& sign = *medium.FindGlyphNoFallback('%');
    EXPECT_NEAR((percent->x - sign.X0 + sign.AdvanceX) - (title->x - r.X0), 340, 1);
    // Cancel asks for 12.5 points, which the medium face nearest to it draws.
    const auto cancel = drawn(*theme::font(FontFamily::Medium, 12.5f), 'C');
    ASSERT_TRUE(cancel) << "Cancel is not in the medium face";
    EXPECT_EQ(cancel->colour, full);
    EXPECT_TRUE(toast_frames({"Saving", 0.5f, false}, look))
        << "no Cancel, yet the flag was written";
}

// The author is drawn in display order (a Hebrew name from right to left, its line taking its
// direction from its first letter); without an author
// the caption still shows at the caption size in the secondary colour.
TEST_F(PanelHeaderFaces, ComposerAuthorInDisplayOrderAndCaptionInItsOwnLook) {
    const ImFont& author_face = *theme::font(FontFamily::Semibold, 13);
    const ImFont& caption_face = *theme::font(FontFamily::Proportional, 11.5f);
    const ImU32 secondary = theme::packed(theme::palette().text_secondary);

    composer_frames("Ann");
    const auto a = drawn(author_face, 'A');
    const auto n = drawn(author_face, 'n');
    ASSERT_TRUE(a && n);
    EXPECT_LT(a->x, n->x);
    const auto caption = drawn(caption_face, 'S');  // "Sticky note"
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->colour, secondary);

    composer_frames("");
    const auto alone = drawn(caption_face, 'S');
    ASSERT_TRUE(alone) << "without an author the caption changed its face";
    EXPECT_EQ(alone->colour, secondary);
    EXPECT_FALSE(drawn(author_face, 'S'));

    if (author_face.FindGlyphNoFallback(0x05D0) == nullptr)
        GTEST_SKIP() << "no installed face with Hebrew letters";
    composer_frames("\u05D0\u05D1\u05D2");  // alef, bet, gimel in reading order
    const auto alef = drawn(author_face, 0x05D0);
    const auto gimel = drawn(author_face, 0x05D2);
    ASSERT_TRUE(alef && gimel);
    EXPECT_GT(alef->x, gimel->x) << "the Hebrew name is drawn in reading order";
    // The line takes its direction from the name's first letter: a full stop that ends a
    // Hebrew name stands at its left end, where the name ends.
    composer_frames("\u05D0\u05D1\u05D2.");
    const auto stop = drawn(author_face, '.');
    const auto end = drawn(author_face, 0x05D2);
    ASSERT_TRUE(stop && end);
    EXPECT_LT(stop->x, end->x) << "the full stop is drawn right of the name";
}

// The zoom field in the medium face at 11 points, the page field in it at 12, the page count
// in the small text style.
TEST_F(PanelHeaderFaces, ViewToolbarFieldsAndCountInTheirOwnSizes) {
    App app;
    engine::testing::FixtureSpec spec;
    spec.pages = 7;
    ASSERT_TRUE(app.finish_open("pages.pdf", engine::testing::build_fixture(spec), false));
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(48, 800));
        ImGui::Begin("rail");
        std::optional<std::string> command;
        menus::view_toolbar(app, 0, app.current_document()->pages, 48, 800, command);
        ImGui::End();
        ImGui::Render();
    }
    const ImFont& zoom = *theme::font(FontFamily::Medium, 11);
    const ImFont& page = *theme::font(FontFamily::Medium, 12);
    const ImFont& count = *theme::font(FontFamily::Proportional, 11);
    ASSERT_NE(&zoom, &page);
    EXPECT_TRUE(drawn(zoom, '%')) << "the zoom field is not in the medium face at 11";
    EXPECT_TRUE(drawn(page, '1')) << "the page field is not in the medium face at 12";
    EXPECT_TRUE(drawn(count, '7')) << "the page count is not at 11 points";
    EXPECT_FALSE(drawn(*theme::font(FontFamily::Proportional, 13), '%'));
}

// The launcher's shortcut at 11.5 points beside its placeholder at 13; a palette row's label at
// 13.5 points.
TEST_F(PanelHeaderFaces, CommandSearchTextsInTheirOwnSizes) {
    App app;
    app.palette_open = true;
    app.palette_query = "zoom";
    palette::State state;
    std::optional<palette::Rect> area;
    // The palette sizes itself: hidden in its first frame.
    for (int frame = 0; frame < 3; ++frame) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 60));
        ImGui::Begin("bar");
        chrome::command_search_launcher(app);
        ImGui::End();
        draw_palette(app, state, area);
        ImGui::Render();
    }
    const ImFont& body = *theme::font(FontFamily::Proportional, 13);
    const ImFont& shortcut = *theme::font(FontFamily::Proportional, 11.5f);
    const ImFont& label = *theme::font(FontFamily::Proportional, 13.5f);
    ASSERT_NE(&shortcut, theme::font(FontFamily::Proportional, 11));
    ASSERT_NE(&label, &body);
    EXPECT_TRUE(drawn(shortcut, 'K')) << "the launcher's Ctrl+K is not at 11.5 points";
    EXPECT_FALSE(drawn(body, 'K'));
    EXPECT_TRUE(drawn(body, 'F')) << "the placeholder is not at 13 points";
    // The rows matching "zoom" name it.
    EXPECT_TRUE(drawn(label, 'z')) << "the rows' labels are not at 13.5 points";
    EXPECT_FALSE(drawn(body, 'z'));
}

}  // namespace
}  // namespace folionix::ui
