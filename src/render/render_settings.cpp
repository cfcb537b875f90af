#include "render/render_settings.hpp"

namespace folionix::render {

std::optional<ReadingColors> parse_reading_colors(std::string_view mode) {
    auto preset = [](ByteColor text, ByteColor background) {
        return ReadingColors{text, background, false, true};
    };
    if (mode == "black-on-white") return preset({0, 0, 0}, {255, 255, 255});
    if (mode == "white-on-black") return preset({255, 255, 255}, {0, 0, 0});
    if (mode == "yellow-on-black") return preset({255, 255, 0}, {0, 0, 0});
    if (mode == "green-on-black") return preset({0, 255, 0}, {0, 0, 0});
    return std::nullopt;
}

std::vector<std::string> WarningCollector::take() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out = std::move(warnings);
    warnings.clear();
    return out;
}

InterpreterSettings interpreter_settings(std::shared_ptr<const std::vector<LayerOverride>> layers,
                                         bool hide_comments) {
    InterpreterSettings s;
    s.layers = std::move(layers);
    s.hide_comments = hide_comments;
    return s;
}

InterpreterSettings job_settings(const InterpreterSettings& settings,
                                 std::shared_ptr<WarningCollector> collector) {
    InterpreterSettings s = settings;
    s.warn = std::make_shared<const std::function<void(WarningKind)>>(
        [collector = std::move(collector)](WarningKind kind) {
            if (kind != WarningKind::ContentUnreadable) return;
            std::lock_guard lock(collector->mutex);
            if (collector->warnings.empty()) collector->warnings.emplace_back(content_warning);
        });
    return s;
}

}  // namespace folionix::render
