#pragma once

#include <cfloat>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::testing_frames {

// A toolkit context without a window, drawing one full-screen window per frame and keeping the
// registry's tree of the last frame. The pointer is absent unless a test places it.
class ToolkitFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame; `body` draws inside the window. `actions` are the driver's requests.
    void frame(const std::function<void()>& body,
               std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer.value_or(ImVec2(-FLT_MAX, -FLT_MAX));
        io.MouseDown[0] = button_down;
        io.MouseDown[1] = right_down;
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 400));
        widgets::begin_window("Frame##frames");
        body();
        widgets::end_window();
        ImGui::EndFrame();
        tree = widgets::registry().end_frame();
    }

    // Nodes with this label in the last frame.
    std::vector<WidgetNode> labelled(std::string_view label) const {
        std::vector<WidgetNode> found;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label) {
                found.push_back(node);
            }
        }
        return found;
    }
    const WidgetNode& only(std::string_view label) const {
        static const WidgetNode missing;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label) {
                return node;
            }
        }
        ADD_FAILURE() << "no widget labelled " << label;
        return missing;
    }
    static ImVec2 centre(const WidgetNode& node) {
        return ImVec2(static_cast<float>((node.bounds->x0 + node.bounds->x1) / 2),
                      static_cast<float>((node.bounds->y0 + node.bounds->y1) / 2));
    }

    std::optional<ImVec2> pointer;
    bool button_down = false;
    bool right_down = false;
    WidgetTree tree;
};

}  // namespace folionix::ui::testing_frames
