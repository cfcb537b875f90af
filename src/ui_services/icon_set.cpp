#include "ui_services/icon_set.hpp"

namespace folionix::ui::icons {

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string prepare_icon(std::string_view svg) {
    std::string text(svg);
    replace_all(text, "currentColor", "#ffffff");
    replace_all(text, "stroke-width=\"2\"", "stroke-width=\"1.75\"");
    return text;
}

IconPicture IconSet::get(std::string_view name) const {
    auto it = icons.find(std::string(name));
    if (it == icons.end()) {
        it = icons.find(fallback);
    }
    if (it == icons.end()) {
        return {std::make_shared<const std::string>(), address_prefix + fallback + ".svg"};
    }
    return {it->second, address_prefix + it->first + ".svg"};
}

IconSet build_icon_set(std::span<const IconSource> table) {
    IconSet set;
    for (const auto& icon : table) {
        set.icons.insert_or_assign(std::string(icon.name),
                                   std::make_shared<const std::string>(prepare_icon(icon.svg)));
    }
    return set;
}

const IconSet& icon_set() {
    static const IconSet set = build_icon_set(ICON_TABLE);
    return set;
}

}  // namespace folionix::ui::icons
