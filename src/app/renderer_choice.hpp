#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::app {

// Which graphics back end the window may use, from FOLIONIX_RENDERER.
enum class RendererChoice : std::uint8_t { Automatic, GpuOnly, OpenGlOnly };

inline constexpr std::string_view renderer_variable = "FOLIONIX_RENDERER";
// The one-word names by which the variable names the back ends.
inline constexpr std::string_view gpu_backend_name = "gpu";
inline constexpr std::string_view opengl_backend_name = "gl";

// Trimmed and lower-cased: "gl", "opengl" choose OpenGL only, "gpu" the GPU back end only,
// anything else (or nothing) the GPU back end with an OpenGL retry.
RendererChoice parse_renderer_choice(std::optional<std::string_view> value);
RendererChoice renderer_choice_from_environment();

enum class Backend : std::uint8_t { Gpu, OpenGl };

// Why a run of the window ended in failure.
struct WindowError {
    // The GPU back end did not start (no adapter or device, for instance).
    bool gpu_backend_failed = false;
    std::string text;
};

using WindowRun = std::function<std::expected<void, WindowError>(Backend)>;

// Runs the window with the back end the choice asks for. When the GPU back end fails before the
// application was built and the choice was not forced, logs why and runs once more with OpenGL.
std::expected<void, WindowError> run_window(RendererChoice choice, const bool& application_created,
                                            const WindowRun& run);

}  // namespace folionix::app
