#pragma once

#include <imgui.h>

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/frame_input.hpp"
#include "ui/window/window_commands.hpp"

namespace folionix::testing {

// One whole frame of the window, logic and drawing, 50 ms after the last one (`time` moves on),
// with the pointer outside the window: the widgets it drew once the driver's `actions` applied.
inline ui::WidgetTree app_frame(ui::App& app, double& time,
                                std::vector<std::pair<ui::WidgetAction, std::uint64_t>> actions = {}) {
    time += 0.05;
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 0.05f;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    ImGui::NewFrame();
    ui::widgets::registry().begin_frame(std::move(actions));
    ui::FrameInput input;
    input.time = time;
    ui::WindowCommands commands;
    app.update(input, commands);
    app.ui(input, commands);
    ImGui::Render();
    return ui::widgets::registry().end_frame();
}

}  // namespace folionix::testing
