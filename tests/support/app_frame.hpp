#pragma once

#include <imgui.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/tab_view.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/frame/frame_input.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/overlays/editor_fonts.hpp"

namespace folionix::testing {

// What one headless frame of the window is drawn with. Every field defaults to a quiet frame:
// no clicks, the pointer outside the window, no buttons or keys, 50 ms after the last frame.
struct FrameOptions {
    std::vector<std::pair<ui::WidgetAction, std::uint64_t>> actions{};  // the driver's, by widget
    // Where the pointer is, for the toolkit and the window's own input alike; none: outside.
    std::optional<ImVec2> pointer{};
    std::array<bool, 3> buttons{};  // left, right and middle mouse buttons held
    std::vector<ui::KeyEvent> keys{};
    double step = 0.05;  // seconds since the last frame, for the toolkit and the window's clock
    std::optional<double> at{};  // the window's clock for this frame, when the test sets it itself
    // The rest of the window's input (its window state, drops, wheel); time, pointer and keys
    // are filled in from the fields above.
    ui::FrameInput input{};
    ui::WindowCommands* commands = nullptr;  // receives what the frame asks of the window
    // The open paragraphs' work on copies (the plan and the commit of the typed text) started in
    // earlier frames is waited for first, so the frame finds it done as the window's frame a
    // moment later does; a benchmark of the frames meanwhile turns this off.
    bool finish_copies = true;
    ui::FrameInput* left = nullptr;  // receives the input as the frame left it (keys taken)
};

// Waits for the work on copies of every open paragraph.
inline void finish_paragraph_copies(ui::App& app) {
    for (auto& [document, view] : app.tab_views) {
        if (!view || !view->text_edit) continue;
        if (view->text_edit->planning.valid()) view->text_edit->planning.wait();
        if (view->text_edit->committing.valid()) view->text_edit->committing.wait();
    }
}

// One whole frame of the window, logic and drawing, `options.step` after the last one (`time`
// moves on, or is set to `options.at`): the widgets it drew once the driver's actions applied.
inline ui::WidgetTree app_frame(ui::App& app, double& time, FrameOptions options = {}) {
    time = options.at.value_or(time + options.step);
    // The page fonts a paragraph asked for in an earlier frame are read, and the faces of the
    // characters it was given baked, on threads of their own; a test's frame finds them done,
    // as the window's frame a moment later does.
    ui::canvas::editor_fonts().finish_reading();
    if (options.finish_copies) finish_paragraph_copies(app);
    ui::canvas::editor_fonts().finish_baking();
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = static_cast<float>(options.step);
    io.MousePos = options.pointer.value_or(ImVec2(-FLT_MAX, -FLT_MAX));
    for (std::size_t b = 0; b < options.buttons.size(); ++b) io.MouseDown[b] = options.buttons[b];
    ImGui::NewFrame();
    ui::widgets::registry().begin_frame(std::move(options.actions));
    ui::FrameInput& input = options.input;
    input.time = time;
    input.keys = std::move(options.keys);
    if (options.pointer) {
        input.pointer_x = options.pointer->x;
        input.pointer_y = options.pointer->y;
    }
    ui::WindowCommands commands;
    app.update(input, commands);
    app.ui(input, commands);
    ImGui::Render();
    if (options.commands != nullptr) *options.commands = std::move(commands);
    if (options.left != nullptr) *options.left = input;
    return ui::widgets::registry().end_frame();
}

}  // namespace folionix::testing
