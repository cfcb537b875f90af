/*
 * Makes a row's label by translating first and trimming afterwards, so an ellipsis that the
 * translation brings is removed too.
 */
#include "ui/shortcuts/shortcut_rows.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui {

std::string shortcut_row_label(std::string_view english) {
    constexpr std::string_view ellipsis = "\u2026";
    std::string_view label = i18n::tr(english);
    while (label.ends_with(ellipsis))
        label.remove_suffix(ellipsis.size());
    return std::string(label);
}

}  // namespace folionix::ui
