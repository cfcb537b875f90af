// The combine-files table's header in whole frames of the window with the interface fonts
// installed: the titles' font and the sorted column's chevron of the icon set, read from the
// frame's draw commands.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/language.hpp"
#include "support/app_frame.hpp"
#include "support/drawn_images.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/icon_set.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

// Takes the place of a texture upload: the pixels are ignored and each call returns a new number,
// 501 first because the counter goes up before it is returned. Two icons therefore never share a
// texture, and a draw command's texture tells which icon it drew.
std::uintptr_t numbered_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
    static std::uintptr_t next = 500;
    return ++next;
}
// The numbers handed out above own nothing, so there is nothing to give back.
void no_release(std::uintptr_t) {}

// Whether the last frame drew the font's glyph for `c` inside the box: a glyph's first vertex
// carries its top-left texture coordinate, which no other font of the atlas shares.
bool glyph_within(const ImFont& font, char32_t c, const WidgetRect& box) {
    // The lookup without fallback gives null for a character the font lacks, so the answer is
    // false rather than a match with the font's replacement glyph.
    const ImFontGlyph* glyph = font.FindGlyphNoFallback(static_cast<ImWchar>(c));
    const ImDrawData* data = ImGui::GetDrawData();
    if (glyph == nullptr) return false;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // ImGui copies the glyph's corner into the vertex unchanged, so exact comparison of
            // the floats works. The position test keeps the same letter drawn elsewhere in the
            // window from counting.
            if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0 && v.pos.x >= box.x0 &&
                v.pos.x <= box.x1 && v.pos.y >= box.y0 && v.pos.y <= box.y1)
                return true;
        }
    }
    return false;
}

using folionix::testing::images_of;
using folionix::testing::Quad;

// Keeps one App and its icon textures across frames, so clicks and sorting carry over from one
// frame to the next.
class CombineHeaderMark : public ::testing::Test {
  protected:
    CombineHeaderMark()
        : icons_(icons::icon_set(), {icons::rasterise_icon, numbered_upload, no_release}) {}
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        i18n::set_current_language(i18n::english());
        if (fonts::builtin_interface_fonts().inter_medium.empty())
            GTEST_SKIP() << "built without the interface fonts";
        ASSERT_TRUE(folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
        icons::set_window_icons(&icons_);
    }
    void TearDown() override {
        // The window icons point into this fixture, and gtest runs this also after a skip in
        // SetUp, so the pointer is cleared whether or not it was set.
        icons::set_window_icons(nullptr);
        // The font atlas is reached through the ImGui context, so it has to be forgotten before
        // the context is destroyed.
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }
    // Each frame replaces the whole tree, so a node pointer taken earlier must not be used
    // afterwards; look the node up again or keep its id.
    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {},
               FrameInput input = {}) {
        tree_ = folionix::testing::app_frame(app_, time_,
                                             {.actions = std::move(actions), .input = input});
    }
    // Gives the first node with exactly this label that also has bounds, or null.
    const WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : tree_.nodes)
            if (n.label == label && n.bounds) return &n;
        return nullptr;
    }

    icons::IconTextures icons_;
    App app_;
    WidgetTree tree_;
    double time_ = 0;
};

TEST_F(CombineHeaderMark, TitlesInTheMediumFontAndTheSortedOneMarkedByTheIconSetsChevron) {
    files::show_combine_workspace(app_);
    app_.settings.combine_list_view = true;
    const std::vector<std::uint8_t> pdf = testing::one_page_pdf();
    FrameInput dropped;
    dropped.dropped.push_back({std::nullopt, pdf});
    frame({}, dropped);
    frame();
    const WidgetNode* size = node("Size");
    ASSERT_NE(size, nullptr) << "the list view's header";
    // Copied out because the next frame replaces the tree that `size` points into.
    std::uint64_t size_id = size->id;
    ImFont& medium = *theme::font(theme::FontFamily::Medium, 12.5f);
    EXPECT_TRUE(glyph_within(medium, U'S', *size->bounds));
    EXPECT_TRUE(images_of(icons_.texture("chevron-up", 12)).empty());
    EXPECT_TRUE(images_of(icons_.texture("chevron-down", 12)).empty());

    // Clicked twice: one direction, then the other.
    for (int click = 0; click < 2; ++click) {
        frame({{WidgetAction::Click, size_id}});
        frame();
        const WidgetNode* up = node("Size, sorted ascending");
        const WidgetNode* down = node("Size, sorted descending");
        // Comparing the two booleans with != demands exactly one of the labels: neither and both
        // fail alike.
        ASSERT_TRUE((up != nullptr) != (down != nullptr)) << "click " << click;
        const WidgetNode& cell = up != nullptr ? *up : *down;
        const std::vector<Quad> marks =
            images_of(icons_.texture(up != nullptr ? "chevron-up" : "chevron-down", 12));
        ASSERT_EQ(marks.size(), 1u) << "click " << click;
        EXPECT_TRUE(images_of(icons_.texture(up != nullptr ? "chevron-down" : "chevron-up", 12))
                        .empty());
        const Quad& mark = marks[0];
        EXPECT_NEAR(mark.max.x - mark.min.x, 12, 0.01);
        EXPECT_NEAR(mark.max.y - mark.min.y, 12, 0.01);
        const float title = medium.CalcTextSizeA(12.5f, FLT_MAX, 0, "Size").x;
        // The chevron is 12 wide, so a centre 14 past the title's end leaves 14 - 6 = 8 between
        // the title and the mark.
        EXPECT_NEAR((mark.min.x + mark.max.x) / 2, cell.bounds->x0 + title + 14, 1.0);
        EXPECT_NEAR((mark.min.y + mark.max.y) / 2, (cell.bounds->y0 + cell.bounds->y1) / 2, 1.0);
        // The label changes with the direction, so the id for the next click is read from the cell
        // as it is now.
        size_id = cell.id;
    }
}

}  // namespace
}  // namespace folionix::ui
