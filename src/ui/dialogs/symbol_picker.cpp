/*
 * Filters the icon table by name and turns a picked icon into a coloured SVG. The colour reaches
 * recolor_icon as plain hex text, with its alpha already folded in.
 */
#include "ui/dialogs/symbol_picker.hpp"

#include <fmt/format.h>

#include <optional>

namespace folionix::ui::dialogs {

std::vector<icons::IconSource> symbol_matches(std::span<const icons::IconSource> table,
                                              std::string_view search) {
    std::string lowered(search);
    for (char& c : lowered) {
        // Only ASCII capitals change; other bytes are searched for as typed.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::vector<icons::IconSource> shown;
    for (const icons::IconSource& icon : table) {
        if (icon.name.find(lowered) != std::string_view::npos) shown.push_back(icon);
    }
    return shown;
}

std::string symbol_colour_text(const SymbolColour& colour) {
    // The opacity goes into the channels: a see-through colour draws as a darker opaque one.
    const auto premultiplied = [&](std::size_t i) {
        // Adding 127 rounds to the nearest: 200 at alpha 200 gives 40127 / 255 = 157, where plain
        // division gives 156.
        return static_cast<unsigned>((colour[i] * colour[3] + 127) / 255);
    };
    return fmt::format("#{:02x}{:02x}{:02x}", premultiplied(0), premultiplied(1), premultiplied(2));
}

std::string symbol_svg(std::string_view svg, const SymbolColour& colour) {
    return icons::recolor_icon(svg, symbol_colour_text(colour), std::nullopt);
}

}  // namespace folionix::ui::dialogs
