#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/app_storage.hpp"

// The native window: GLFW with Dear ImGui drawn by OpenGL 3.3 core (the GPU back end) or by the
// OpenGL 2 back end. Runs the application's frames until the window closes.
namespace folionix::ui {

struct App;

// A picture for the window's icon: 8-bit RGBA with straight alpha, rows top first.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct WindowOptions {
    std::string title = "Quib Pro";
    float width = 1440;
    float height = 920;
    float min_width = 820;
    float min_height = 520;
    std::string app_id = "org.quib.folionix";
    bool drag_and_drop = true;
    std::optional<std::filesystem::path> storage_file;  // "app.ron" in the data folder
    std::optional<WindowIcon> icon;  // none: the window system's own
    bool gpu = true;  // false: the OpenGL 2 back end
};

// The kind of adapter that draws the window, as far as the back end tells.
enum class AdapterType : std::uint8_t { Other, IntegratedGpu, DiscreteGpu, VirtualGpu, Cpu };

// What the application creator is given when the window exists.
struct CreationContext {
    const settings::AppStorage* storage = nullptr;  // none without a storage file
    std::optional<AdapterType> adapter;             // none when the OpenGL 2 back end draws
    std::function<void()> wake;                     // any thread: run a frame soon
};

using AppCreator = std::function<std::unique_ptr<App>(CreationContext&)>;

struct WindowRunError {
    bool gpu_backend_failed = false;
    std::string text;
};

// For tests and benchmarks: looked at after every frame; the window closes when it says so.
struct RunHooks {
    std::function<bool(App&)> stop_when;
    std::function<void(App&, double frame_seconds)> after_frame;
    // After drawing, before the buffers are swapped: the frame's pixels can be read back.
    std::function<void(App&, int framebuffer_width, int framebuffer_height)> before_swap;
};

std::expected<void, WindowRunError> run_native_window(const WindowOptions& options,
                                                      const AppCreator& create,
                                                      const RunHooks& hooks = {});

}  // namespace folionix::ui
