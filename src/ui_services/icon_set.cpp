#include "ui_services/icon_set.hpp"

#include <fmt/format.h>

namespace folionix::ui::icons {

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string recolor_icon(std::string_view svg, std::string_view colour,
                         std::optional<std::string_view> stroke_width) {
    std::string text(svg);
    replace_all(text, "currentColor", colour);
    if (stroke_width) {
        replace_all(text, "stroke-width=\"2\"", fmt::format("stroke-width=\"{}\"", *stroke_width));
    }
    return text;
}

std::string prepare_icon(std::string_view svg) {
    return recolor_icon(svg, "#ffffff", "1.75");
}

IconPicture IconSet::get(std::string_view name) const {
    std::string address = address_prefix + std::string(name) + ".svg";
    if (icons.empty()) {
        return {std::make_shared<const std::string>(), std::move(address)};
    }
    auto it = icons.find(std::string(name));
    if (it == icons.end()) {
        it = icons.find(fallback);
    }
    if (it == icons.end()) {
        return {std::make_shared<const std::string>(), std::move(address)};
    }
    return {it->second, std::move(address)};
}

IconSet recolor_svg(std::span<const IconSource> table, std::string_view colour,
                    std::optional<std::string_view> stroke_width, std::string_view address_prefix,
                    std::string_view fallback) {
    IconSet set;
    set.address_prefix = address_prefix;
    set.fallback = fallback;
    for (const auto& icon : table) {
        set.icons.insert_or_assign(
            std::string(icon.name),
            std::make_shared<const std::string>(recolor_icon(icon.svg, colour, stroke_width)));
    }
    return set;
}

IconSet build_icon_set(std::span<const IconSource> table) {
    return recolor_svg(table, "#ffffff", "1.75", "bytes://icons/", "square");
}

const IconSet& icon_set() {
    static const IconSet set = build_icon_set(ICON_TABLE);
    return set;
}

}  // namespace folionix::ui::icons
