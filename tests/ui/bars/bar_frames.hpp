/*
 * Draws a test's body in headless ImGui frames and lets the test act on widgets by label. Each
 * frame passes through the widget registry: it receives the actions first, the body draws, and the
 * registry returns the tree of what was drawn. A test sets body, then calls frame or click.
 */
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::testing {

// A bar or menu body drawn in a plain window of headless frames, found and clicked through the
// widget registry.
class BarFrames : public ::testing::Test {
  protected:
    BarFrames() { create_headless_toolkit(ImVec2(1400, 400)); }
    ~BarFrames() override { ImGui::DestroyContext(); }

    // The body each frame draws.
    std::function<void()> body = [] {};

    ui::WidgetTree frame(std::vector<std::pair<ui::WidgetAction, std::uint64_t>> actions = {}) {
        ui::widgets::registry().begin_frame(std::move(actions));
        // ImGui needs a positive time step for each new frame, and no platform backend supplies
        // one here.
        ImGui::GetIO().DeltaTime = 0.1f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1400, 200));
        ImGui::Begin("bar", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
        ImGui::Render();
        return ui::widgets::registry().end_frame();
    }

    // The result points into the given tree, so keep that tree in a variable while using it.
    // Returns null when no label matches.
    static const ui::WidgetNode* node(const ui::WidgetTree& tree, std::string_view label) {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label == label) return &n;
        }
        return nullptr;
    }

    // Draws the body twice: the first frame finds the id, the second delivers the click.
    void click(std::string_view label) {
        const ui::WidgetTree tree = frame();
        const ui::WidgetNode* found = node(tree, label);
        ASSERT_NE(found, nullptr) << label;
        frame({{ui::WidgetAction::Click, found->id}});
    }
};

}  // namespace folionix::testing
