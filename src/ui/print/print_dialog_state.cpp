#include "ui/print/print_dialog_state.hpp"

namespace folionix::ui::print_ui {

void refresh_for_opening(PrintDialogState& state, std::vector<std::uint64_t> selected_pages,
                         std::uint64_t current_page, LengthUnit unit) {
    // One selected page is what a secondary click or a drag on a thumbnail, or a click in the
    // page grid, leaves behind, not a choice of pages to print; the radio still offers it.
    if (selected_pages.size() > 1)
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
