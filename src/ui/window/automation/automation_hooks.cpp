#include "ui/window/automation/automation_hooks.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <optional>
#include <string>

#include "log/log.hpp"
#include "ui/automation/frame_hooks.hpp"
#include "ui/automation/step.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/automation/automation_app_host.hpp"
#include "ui/window/automation/automation_state.hpp"

namespace folionix::ui {
namespace {

// The link of the application being drawn, read by the toolkit hooks below.
control::Link* current_link = nullptr;
ImGuiContext* hooked_context = nullptr;

// The platform back end overwrites the pointer and buttons in its own new frame, which runs after
// apply_synthetic_input; the synthetic input is written at the start of the toolkit's new frame,
// and the widget tree is published when the frame ends.
void install_toolkit_hooks() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context == hooked_context)
        return;
    hooked_context = context;
    ImGuiContextHook begin;
    begin.Type = ImGuiContextHookType_NewFramePre;
    begin.Callback = [](ImGuiContext*, ImGuiContextHook*) {
        control::begin_frame_input(current_link, ImGui::GetIO());
    };
    ImGui::AddContextHook(context, &begin);
    ImGuiContextHook end;
    end.Type = ImGuiContextHookType_EndFramePost;
    end.Callback = [](ImGuiContext*, ImGuiContextHook*) { control::publish_widgets(current_link); };
    ImGui::AddContextHook(context, &end);
}

std::uint8_t mods_of(const control::Modifiers& m) {
    std::uint8_t mods = 0;
    if (m.shift)
        mods |= ModShift;
    if (m.ctrl || m.command)
        mods |= ModCtrl;
    if (m.alt)
        mods |= ModAlt;
    if (m.mac_cmd)
        mods |= ModSuper;
    return mods;
}

// Starts the channel once when "--control" or the environment names a socket.
void enable_automation(AppCore& app, std::shared_ptr<control::State>& control,
                       const std::optional<std::string>& control_path) {
    static bool tried = false;
    if (control || tried)
        return;
    tried = true;
    const auto path = control::socket_path(control_path);
    if (!path)
        return;
    auto state = std::make_shared<control::State>();
    auto server = control::SocketServer::start(*path, state->link.requests, app.wake);
    if (server) {
        state->server = std::move(*server);
    } else {
        log::warn(control::log_target, "automation is off: {}", server.error());
    }
    control = std::move(state);
}

}  // namespace

void apply_synthetic_input(AppCore& app, std::shared_ptr<control::State>& control,
                           const std::optional<std::string>& control_path, FrameInput& input) {
    enable_automation(app, control, control_path);
    install_toolkit_hooks();
    current_link = control ? &control->link : nullptr;
    const auto& frame = control::prepare_frame_input(current_link);
    if (!frame)
        return;
    // The frame's own key handling (shortcuts, quitting) reads key events, not the toolkit.
    std::uint8_t held = input.held_mods;
    for (const control::InputEvent& event : *frame) {
        if (const auto* mods = std::get_if<control::ModifiersEvent>(&event)) {
            held = mods_of(mods->held);
        } else if (const auto* key = std::get_if<control::KeyEvent>(&event)) {
            const std::uint8_t mods = held | mods_of(key->modifiers);
            input.keys.push_back({key->key, mods, key->pressed, false});
            input.held_mods = mods;
        } else if (const auto* moved = std::get_if<control::PointerMoved>(&event)) {
            input.pointer_x = moved->x;
            input.pointer_y = moved->y;
        }
    }
}

void handle_automation(AppCore& app, control::State* control, FrameInput& input,
                       WindowCommands& commands) {
    if (control == nullptr)
        return;
    control::AppHost host(app.whole(), commands, &control->last_state);
    control::run_step(control->link, host, input.time);
}

void read_back_screenshot(control::State* control, int framebuffer_width, int framebuffer_height) {
    control::capture_screenshots(control ? &control->link : nullptr, framebuffer_width,
                                 framebuffer_height);
}

bool screenshot_wanted(const control::State* control) {
    return control && !control->link.screenshots_wanted.empty();
}

}  // namespace folionix::ui
