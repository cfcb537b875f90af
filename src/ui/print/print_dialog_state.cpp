#include "ui/print/print_dialog_state.hpp"

namespace folionix::ui::print_ui {

void refresh_for_opening(PrintDialogState& state, std::vector<std::uint64_t> selected_pages,
                         std::uint64_t current_page, LengthUnit unit) {
    // A selection, even of one page, is what the dialog opens on; the radio shows the choice.
    if (!selected_pages.empty())
        state.page_choice = PageChoice::SelectedPages;
    else if (state.page_choice == PageChoice::SelectedPages)
        state.page_choice = PageChoice::All;
    state.selected_pages = std::move(selected_pages);
    state.current_page = current_page;
    state.unit = unit;
    state.label_areas.clear();
    state.label_pages.reset();
    state.sheet = 0;
}

}  // namespace folionix::ui::print_ui
