/*
 * Turns a reading-mode choice into colours and builds the settings the page interpreter draws
 * with. job_settings() copies such settings for one job and points their warning callback at a
 * WarningCollector, which take() later empties. The collector's mutex covers both sides, so
 * reports may arrive on another thread than the one taking them.
 */
#include "render/render_settings.hpp"

#include <fmt/format.h>

#include "render/reading_colour.hpp"

namespace folionix::render {

std::expected<std::optional<ReadingColors>, std::string> parse_reading_colors(
    std::string_view mode, std::optional<std::string_view> text,
    std::optional<std::string_view> background, std::optional<bool> only_black,
    std::optional<bool> line_art) {
    // The defaults for absent flags live here alone, so the presets and "custom" treat them alike.
    auto colours = [&](ByteColor text_colour, ByteColor background_colour) {
        return std::optional(ReadingColors{text_colour, background_colour, only_black.value_or(false),
                                           line_art.value_or(true)});
    };
    // Success with an empty optional means no recolouring, which callers must tell apart from the
    // error case. Colours and flags given along with "off" are ignored, as are colours given with
    // a preset.
    if (mode == "off") return std::optional<ReadingColors>();
    if (mode == "black-on-white") return colours({0, 0, 0}, {255, 255, 255});
    if (mode == "white-on-black") return colours({255, 255, 255}, {0, 0, 0});
    if (mode == "yellow-on-black") return colours({255, 255, 0}, {0, 0, 0});
    if (mode == "green-on-black") return colours({0, 255, 0}, {0, 0, 0});
    if (mode != "custom")
        return std::unexpected(fmt::format(
            "unknown mode {}; expected one of: off, black-on-white, white-on-black, "
            "yellow-on-black, green-on-black, custom",
            mode));
    if (!text && !background)
        return std::unexpected(std::string("custom needs text and background as #rrggbb"));
    if (!text) return std::unexpected(std::string("custom needs text as #rrggbb"));
    if (!background) return std::unexpected(std::string("custom needs background as #rrggbb"));
    // The text colour is parsed first, so when both are malformed the message is about the text.
    const auto text_colour = reading::parse_hex_color("text", *text);
    if (!text_colour) return std::unexpected(text_colour.error());
    const auto background_colour = reading::parse_hex_color("background", *background);
    if (!background_colour) return std::unexpected(background_colour.error());
    return colours(*text_colour, *background_colour);
}

// Leaves the collector empty, so a second call returns nothing and a later report is recorded
// again.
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
    // The callback shares ownership of the collector, which therefore lives as long as any copy of
    // these settings.
    s.warn = std::make_shared<const std::function<void(WarningKind)>>(
        [collector = std::move(collector)](WarningKind kind) {
            if (kind != WarningKind::ContentUnreadable) return;
            std::lock_guard lock(collector->mutex);
            // A page with many unreadable parts still yields one message.
            if (collector->warnings.empty()) collector->warnings.emplace_back(content_warning);
        });
    return s;
}

}  // namespace folionix::render
