/*
 * Decides from the dock state what the document area and the tools panel show; it only reads the
 * state, and an active index beyond the tabs counts as no active tab.
 */
#include "ui/docking/dock_tabs.hpp"

namespace folionix::ui::dock {
namespace {

// When several tabs show the same document, the lowest index wins.
std::optional<std::size_t> first_tab_showing(const DockState& state, std::uint64_t document) {
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        if (state.tabs[i].document == document)
            return i;
    }
    return std::nullopt;
}

// The active tab when it names a tab that exists.
const DocumentTab* active_tab(const DockState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size())
        return nullptr;
    return &state.tabs[*state.active_tab];
}

}  // namespace

Panel panel_of(std::uint8_t id) {
    if (id == 0)
        return Panel::DocumentArea;
    if (id == 1)
        return Panel::Tools;
    // Any other id, 7 as well as 2, ends up here.
    return Panel::Inspector;
}

DocumentAreaContent document_area_content(const DockState& state) {
    using Kind = DocumentAreaContent::Kind;
    const DocumentTab* active = active_tab(state);
    if (!active) {
        // The combine view needs both flags and appears only while no tab is active.
        if (state.combine_open && state.combine_selected)
            return {Kind::Combine};
        return {Kind::Home};
    }
    const std::size_t tab = *state.active_tab;
    // The comparison shows from the second document's tab, as long as the first one is open too.
    if (const auto& c = state.comparison; c && c->side_by_side && active->document == c->second) {
        const auto first = first_tab_showing(state, c->first);
        const auto second = first_tab_showing(state, c->second);
        // With documents 5 and 9 in tabs 0 and 1 compared in that order, active tab 1 gives the
        // comparison of 0 and 1, and active tab 0 its plain view.
        if (first && second && tab != *first)
            return {Kind::Comparison, *first, *second};
    }
    return {Kind::DocumentView, tab};
}

std::optional<std::string_view> tools_panel_group(std::optional<std::string_view> current,
                                                  const DockState& state,
                                                  std::uint8_t remembered_group) {
    const DocumentTab* active = active_tab(state);
    // Only "organize" on an active tab without a page organiser is replaced; everything else, no
    // group included, passes through. A remembered group of 3 then gives "export", and 1 gives
    // none.
    if (current != "organize" || !active || active->page_organiser)
        return current;
    switch (remembered_group) {
        case 2:
            return "edit";
        case 3:
            return "export";
        case 4:
            return "fill_sign";
        default:
            return std::nullopt;
    }
}

}  // namespace folionix::ui::dock
