#include "ui/print/printer_label.hpp"

namespace folionix::ui::print_ui {

std::string printer_label(std::string_view id) {
    if (id == browser_target_id) {
        // English source text; the translation lookup applies it once the catalogue exists.
        return "Browser's print dialog";
    }
    return std::string(id);
}

}  // namespace folionix::ui::print_ui
