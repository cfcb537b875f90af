// The context menu of a card in the combine-files grid, in whole frames of the window with the
// interface fonts and the icon set installed: each entry shows the icon its card button shows,
// read from the frame's draw commands.
#include <gtest/gtest.h>
#include <imgui.h>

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

}  // namespace
}  // namespace folionix::ui
