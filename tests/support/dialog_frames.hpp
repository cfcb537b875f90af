#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/language.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/prompts.hpp"

namespace folionix::testing {

// Dialogs in headless frames of the prompt pump: one frame with widget actions, the two frames a
// new modal needs before its contents show, and widgets found and clicked by their labels.
class DialogFrames : public ::testing::Test {
  protected:
    // The frames are drawn without the window's update, which installs the settings' language:
    // the widgets are found by their English labels, whatever language an earlier test left
    // on this thread.
    explicit DialogFrames(ImVec2 size = ImVec2(1200, 900)) {
        create_headless_toolkit(size);
        i18n::set_current_language(i18n::english());
    }
    ~DialogFrames() override { ImGui::DestroyContext(); }

    // A click on a dialog's row of buttons reaches the dialog in the frame after it, which the
    // window draws at once: so does this.
    ui::WidgetTree frame(std::vector<std::pair<ui::WidgetAction, std::uint64_t>> actions = {}) {
        ui::WidgetTree tree = one_frame(std::move(actions));
        while (ui::dialogs::take_footer_click()) tree = one_frame({});
        return tree;
    }

    ui::WidgetTree one_frame(std::vector<std::pair<ui::WidgetAction, std::uint64_t>> actions) {
        ui::widgets::registry().begin_frame(std::move(actions));
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ui::prompt_frame(app_, commands_);
        ImGui::Render();
        return ui::widgets::registry().end_frame();
    }

    ui::WidgetTree show() {
        frame();
        return frame();
    }

    // The widget with this label and role; an empty role takes any.
    static std::optional<std::uint64_t> find(const ui::WidgetTree& tree, std::string_view label,
                                             std::string_view role = "Button") {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && (role.empty() || node.role == role)) return id;
        }
        return std::nullopt;
    }

    // The colours the last rendered frame gave the glyphs inside the widget's bounds: text
    // vertices are the ones that sample the font atlas rather than its white pixel.
    static std::set<ImU32> glyph_colours(const ui::WidgetNode& node) {
        std::set<ImU32> colours;
        const ImDrawData* data = ImGui::GetDrawData();
        if (data == nullptr || !node.bounds) return colours;
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        const ui::WidgetRect& b = *node.bounds;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
                const bool glyph = v.uv.x != white.x || v.uv.y != white.y;
                if (glyph && v.pos.x >= b.x0 && v.pos.x <= b.x1 && v.pos.y >= b.y0 &&
                    v.pos.y <= b.y1)
                    colours.insert(v.col);
            }
        }
        return colours;
    }

    void click(std::string_view label, std::string_view role = "Button") {
        const ui::WidgetTree tree = show();
        const auto id = find(tree, label, role);
        ASSERT_TRUE(id) << "no " << role << " labelled " << label;
        frame({{ui::WidgetAction::Click, *id}});
    }

    ui::App app_;
    ui::WindowCommands commands_;
};

}  // namespace folionix::testing
