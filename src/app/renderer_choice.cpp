/*
 * Maps an environment variable to a renderer choice and runs the window through a callback, at
 * most twice. The second run, with OpenGL, needs an automatic choice, a GPU back end that failed
 * to start and an application not yet created; otherwise the first result goes back unchanged.
 */
#include "app/renderer_choice.hpp"

#include <cstdlib>

#include "app/text.hpp"
#include "log/log.hpp"
#include "platform/utf8.hpp"

namespace folionix::app {

RendererChoice parse_renderer_choice(std::optional<std::string_view> value) {
    if (!value || !platform::is_valid_utf8(*value)) {
        return RendererChoice::Automatic;
    }
    // " OpenGL " becomes "opengl"; only ASCII letters are lowered, whatever the locale.
    std::string name(trim(*value));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (name == "gl" || name == "opengl" || name == opengl_backend_name) {
        return RendererChoice::OpenGlOnly;
    }
    if (name == gpu_backend_name) {
        return RendererChoice::GpuOnly;
    }
    return RendererChoice::Automatic;
}

RendererChoice renderer_choice_from_environment() {
    const char* value = std::getenv(std::string(renderer_variable).c_str());
    return parse_renderer_choice(value ? std::optional<std::string_view>(value) : std::nullopt);
}

std::expected<void, WindowError> run_window(RendererChoice choice, const bool& application_created,
                                            const WindowRun& run) {
    const Backend first = choice == RendererChoice::OpenGlOnly ? Backend::OpenGl : Backend::Gpu;
    auto result = run(first);
    // application_created is a reference, so this reads the value as it stands after the first
    // run.
    if (result || !result.error().gpu_backend_failed || choice != RendererChoice::Automatic ||
        application_created) {
        return result;
    }
    log::error("folionix",
               "the GPU renderer ({}) didn't start: {}. Starting with OpenGL instead; set "
               "FOLIONIX_RENDERER=gl to skip {}.",
               gpu_backend_name, result.error().text, gpu_backend_name);
    return run(Backend::OpenGl);
}

}  // namespace folionix::app
