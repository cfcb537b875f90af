#include "ui/dialogs/symbol_picker.hpp"

#include <fmt/format.h>

#include <optional>

namespace folionix::ui::dialogs {

std::vector<icons::IconSource> symbol_matches(std::span<const icons::IconSource> table,
                                              std::string_view search) {
    std::string lowered(search);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::vector<icons::IconSource> shown;
    for (const icons::IconSource& icon : table) {
        if (icon.name.find(lowered) != std::string_view::npos) shown.push_back(icon);
    }
    return shown;
}

std::string symbol_colour_text(const SymbolColour& colour) {
    return fmt::format("#{:02x}{:02x}{:02x}", colour[0], colour[1], colour[2]);
}

std::string symbol_svg(std::string_view svg, const SymbolColour& colour) {
    return icons::recolor_icon(svg, symbol_colour_text(colour), std::nullopt);
}

}  // namespace folionix::ui::dialogs
