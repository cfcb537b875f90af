// The context menu of a card in the combine-files grid, in whole frames of the window with the
// interface fonts and the icon set installed: each entry shows the icon its card button shows,
// read from the frame's draw commands.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/language.hpp"
#include "support/app_frame.hpp"
#include "support/drawn_images.hpp"
#include "support/corpus.hpp"
#include "support/headless_toolkit.hpp"
#include "support/interface_font_atlas.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/widgets/icon_textures.hpp"
#include "ui_services/builtin_interface_fonts.hpp"
#include "ui_services/icon_set.hpp"
#include "ui_services/interface_font_set.hpp"

namespace folionix::ui {
namespace {

std::uintptr_t numbered_upload(const std::uint32_t*, std::uint32_t, std::uint32_t) {
    static std::uintptr_t next = 900;
    return ++next;
}
void no_release(std::uintptr_t) {}

using folionix::testing::images_of;
using folionix::testing::Quad;

class CombineCardMenu : public ::testing::Test {
  protected:
    CombineCardMenu()
        : icons_(icons::icon_set(), {icons::rasterise_icon, numbered_upload, no_release}) {}
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        i18n::set_current_language(i18n::english());
        if (fonts::builtin_interface_fonts().inter_medium.empty())
            GTEST_SKIP() << "built without the interface fonts";
        ASSERT_TRUE(
            folionix::testing::bake_interface_fonts(fonts::font_definitions(fonts::Fallbacks{})));
        icons::set_window_icons(&icons_);
    }
    void TearDown() override {
        icons::set_window_icons(nullptr);
        if (ImGui::GetCurrentContext() == nullptr)
            return;
        theme::forget_font_set(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext();
    }
    WidgetTree frame(folionix::testing::FrameOptions options = {}) {
        return folionix::testing::app_frame(app_, time_, std::move(options));
    }
    static const WidgetNode* find(const WidgetTree& tree, std::string_view role,
                                  std::string_view label = {}) {
        for (const auto& [id, n] : tree.nodes)
            if (n.role == role && (label.empty() || n.label == label) && n.bounds)
                return &n;
        return nullptr;
    }
    // The icon drawn in front of a menu entry: a square just left of the entry's label, within
    // its line.
    bool icon_before(std::string_view icon, const WidgetRect& entry) {
        for (const Quad& q : images_of(icons_.texture(icon, 15))) {
            const double middle = (q.min.y + q.max.y) / 2.0;
            if (q.max.x <= entry.x0 + 0.5 && q.min.x >= entry.x0 - 24 && middle >= entry.y0 &&
                middle <= entry.y1)
                return true;
        }
        return false;
    }

    icons::IconTextures icons_;
    App app_;
    double time_ = 0;
};

// A locked file's card: the card's actions in reverse bar order, each with its bar icon, then
// "Unlock…" with the open lock.
TEST_F(CombineCardMenu, EveryEntryCarriesItsIconAndUnlockTheOpenLock) {
    files::show_combine_workspace(app_);
    app_.settings.combine_list_view = false;
    const cos::Bytes locked = folionix::testing::read_file_bytes(folionix::testing::kCorpus /
                                                                 "encrypted/R2-user-asdfzxcv.pdf");
    ASSERT_FALSE(locked.empty());
    FrameInput dropped;
    dropped.dropped.push_back({std::nullopt, locked});
    frame({.input = dropped});
    // The tree is kept: the card found points into it.
    WidgetTree grid;
    const WidgetNode* card = nullptr;
    for (int i = 0; i < 40 && card == nullptr; ++i) {
        grid = frame();
        card = find(grid, "ListItem");
    }
    ASSERT_NE(card, nullptr) << "the file's card";
    const ImVec2 at(static_cast<float>((card->bounds->x0 + card->bounds->x1) / 2),
                    static_cast<float>((card->bounds->y0 + card->bounds->y1) / 2));
    frame({.pointer = at});
    frame({.pointer = at, .buttons = {false, true, false}});
    const WidgetTree menu = frame({.pointer = at});

    const WidgetNode* unlock = find(menu, "MenuItem", "Unlock…");
    ASSERT_NE(unlock, nullptr) << "a locked file's menu offers unlocking";
    EXPECT_TRUE(icon_before("lock-open", *unlock->bounds));
    std::vector<const WidgetNode*> rows;
    for (const auto& [id, n] : menu.nodes)
        if (n.role == "MenuItem" && n.bounds && n.label != "Unlock…")
            rows.push_back(&n);
    ASSERT_FALSE(rows.empty()) << "the card's own actions";
    for (const WidgetNode* row : rows) {
        const std::string label = row->label.value_or("");
        const std::string_view icon = label.starts_with("Remove ") ? "trash-2"
                                      : label == "Preview"         ? "search"
                                      : label == "Expand"          ? "maximize-2"
                                                                   : "";
        ASSERT_FALSE(icon.empty()) << "an entry the card's bar does not have: " << label;
        EXPECT_TRUE(icon_before(icon, *row->bounds)) << label;
    }
}

// How many vertices the last frame drew in `colour` inside the box.
int vertices_within(ImU32 colour, ImVec2 min, ImVec2 max) {
    int found = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == colour && v.pos.x >= min.x && v.pos.x <= max.x && v.pos.y >= min.y &&
                v.pos.y <= max.y)
                ++found;
    return found;
}

// A page card carried over the right half of the last card of a row: the drop line stands at
// that card's right edge, not at the start of the next row.
TEST_F(CombineCardMenu, APageDropLineStandsAtTheNearestCard) {
    files::show_combine_workspace(app_);
    app_.settings.combine_list_view = false;
    const cos::Bytes pages = folionix::testing::read_file_bytes(
        folionix::testing::kCorpus / "filters/png-predictors.pdf");
    ASSERT_FALSE(pages.empty());
    FrameInput dropped;
    dropped.dropped.push_back({std::nullopt, pages});
    frame({.input = dropped});
    WidgetTree grid;
    const WidgetNode* card = nullptr;
    for (int i = 0; i < 40 && card == nullptr; ++i) {
        grid = frame();
        card = find(grid, "ListItem");
    }
    ASSERT_NE(card, nullptr);
    const ImVec2 at(float(card->bounds->x0 + card->bounds->x1) / 2,
                    float(card->bounds->y0 + card->bounds->y1) / 2);
    frame({.pointer = at});
    frame({.pointer = at, .buttons = {false, true, false}});
    const WidgetTree menu = frame({.pointer = at});
    const WidgetNode* expand = find(menu, "MenuItem", "Expand");
    ASSERT_NE(expand, nullptr);
    frame({.actions = {{WidgetAction::Click, expand->id}}});
    // Some frames for the pages and the grid's scroll bar to settle, then the cards as laid out.
    std::vector<WidgetRect> cards;
    for (int i = 0; i < 40 && cards.size() < 12; ++i) {
        cards.clear();
        for (int settle = 0; settle < 3; ++settle) frame();
        for (const auto& [id, n] : frame().nodes)
            if (n.role == "ListItem" && n.bounds) cards.push_back(*n.bounds);
    }
    ASSERT_EQ(cards.size(), 12u) << "one card a page";
    std::ranges::sort(cards, {}, [](const WidgetRect& r) { return std::pair(r.y0, r.x0); });
    std::size_t last = 0;
    while (last + 1 < cards.size() && cards[last + 1].y0 == cards[0].y0) ++last;
    ASSERT_LT(last + 1, cards.size()) << "the pages take more than one row";
    const WidgetRect end = cards[last], next = cards[last + 1];

    const ImVec2 start(float(cards[0].x0 + cards[0].x1) / 2, float(cards[0].y0 + cards[0].y1) / 2);
    const ImVec2 over(float(end.x1) - 10, float(end.y0 + end.y1) / 2);
    frame({.pointer = start});
    frame({.pointer = start, .buttons = {true, false, false}});
    for (int step = 1; step <= 4; ++step)
        frame({.pointer = ImVec2(start.x + (over.x - start.x) * float(step) / 4,
                                 start.y + (over.y - start.y) * float(step) / 4),
               .buttons = {true, false, false}});
    ASSERT_NE(ImGui::GetDragDropPayload(), nullptr) << "the page is being dragged";
    const ImU32 accent = theme::packed(theme::palette().accent);
    // The cell is the card grown by 4 points; the 3-point line stands 2 points inside it.
    EXPECT_GT(vertices_within(accent, ImVec2(float(end.x1), float(end.y0)),
                              ImVec2(float(end.x1) + 4, float(end.y1))),
              0)
        << "the line at the right edge of the card under the pointer";
    EXPECT_EQ(vertices_within(accent, ImVec2(float(next.x0) - 4, float(next.y0)),
                              ImVec2(float(next.x0), float(next.y1))),
              0)
        << "none at the start of the next row";
    frame({.pointer = over});
}

}  // namespace
}  // namespace folionix::ui
