/*
 * Tells software OpenGL renderers from hardware ones, by the driver's answer or else by a search
 * in the renderer's name.
 */
#include "ui/window/native/software_adapter.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace folionix::ui {

bool is_software_renderer(std::string_view renderer, std::optional<bool> accelerated) {
    // A given answer settles it, whatever the name says.
    if (accelerated) return !*accelerated;
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 3> software = {"llvmpipe", "softpipe", "swrast"};
    return std::any_of(software.begin(), software.end(), [&](std::string_view name) {
        // Found anywhere in the lowered name, so "Mesa LLVMpipe" matches.
        return lower.find(name) != std::string::npos;
    });
}

}  // namespace folionix::ui
