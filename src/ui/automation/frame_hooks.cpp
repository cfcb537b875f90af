#include "ui/automation/frame_hooks.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

#include "ui/automation/screenshot.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::control {

const std::optional<InputBatch>& prepare_frame_input(Link* link) {
    static const std::optional<InputBatch> nothing;
    return link != nullptr ? link->synthesis.prepare(*link->shared) : nothing;
}

void begin_frame_input(Link* link, ImGuiIO& io) {
    WidgetActions actions;
    if (link != nullptr) {
        actions = link->synthesis.apply(io);
    }
    widgets::registry().begin_frame(std::move(actions));
}

void publish_widgets(Link* link) {
    WidgetTree tree = widgets::registry().end_frame();
    if (link != nullptr) {
        std::lock_guard lock(link->shared->snapshot_mutex);
        link->shared->snapshot = std::move(tree);
    }
}

void capture_screenshots(Link* link, int framebuffer_width, int framebuffer_height) {
    if (link == nullptr || link->screenshots_wanted.empty()) {
        return;
    }
    const RgbaImage picture =
        read_back_frame(static_cast<std::uint32_t>(std::max(framebuffer_width, 0)),
                        static_cast<std::uint32_t>(std::max(framebuffer_height, 0)));
    for (std::uint64_t number : std::exchange(link->screenshots_wanted, {})) {
        link->screenshots_taken.push_back({number, picture});
    }
}

}  // namespace folionix::ui::control
