/*
 * Builds short display texts from their parts: a page label, a pair of shortcuts and a details
 * line. Each function returns a new string and keeps no state; number styles and shortcut names
 * come from the organize and shortcuts helpers.
 */
#include "ui/menus/small_pieces.hpp"

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "organize/label_range_edit.hpp"
#include "organize/page_label_range.hpp"
#include "ui/shortcuts/shortcut_label.hpp"

namespace folionix::ui::menus {

namespace {
constexpr std::uint8_t no_number_style = 5;
}  // namespace

std::string page_label_text(std::uint8_t style, std::string_view prefix, std::uint32_t number) {
    // Here the number is dropped, so an empty prefix gives an empty label.
    if (style == no_number_style) return std::string(prefix);
    // The range check comes before the cast, so only 0 to 4 become a LabelStyle directly; 9, say,
    // becomes Decimal.
    const auto label_style = style <= 4 ? static_cast<organize::LabelStyle>(style)
                                        : organize::LabelStyle::Decimal;
    return std::string(prefix) + organize::label_number_text_or_decimal(label_style, number);
}

std::string shortcut_pair_label(const engine::Shortcut& first, const engine::Shortcut& second) {
    return shortcut_label(first) + " / " + shortcut_label(second);
}

std::string detail_line_text(std::string_view label, std::string_view value) {
    return fmt::format("{}: {}", i18n::tr(label), value);
}

}  // namespace folionix::ui::menus
