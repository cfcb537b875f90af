/*
 * Turns a print target's id into shown text, translating only the browser pseudo-target's label.
 */
#include "ui/print/printer_label.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui::print_ui {

std::string printer_label(std::string_view id) {
    if (id == browser_target_id)
        return std::string(i18n::tr("Browser's print dialog"));
    return std::string(id);
}

}  // namespace folionix::ui::print_ui
