#include "ui/combine/automation_views.hpp"

namespace folionix::ui::control {

namespace {

// Page pictures of the combine workspace are not rendered by this build: every page the views
// would show reports that nothing was asked for.
const RenderStateText kNotRendered = "None";

}  // namespace

std::optional<CombinePreviewView> combine_preview_state(const combine::CombineState& state) {
    if (!state.preview)
        return std::nullopt;
    for (const combine::CombineEntry& entry : state.files) {
        if (entry.id != state.preview->entry_id)
            continue;
        std::uint64_t page = state.preview->shown_page.value_or(0);
        if (!state.preview->shown_page) {
            const auto pages = page_range::parse_selection(entry);
            if (pages && state.preview->position < pages->size())
                page = (*pages)[state.preview->position];
        }
        return CombinePreviewView{entry.name, page + 1, kNotRendered};
    }
    return std::nullopt;
}

std::vector<std::size_t> combine_expanded_items(const combine::CombineState& state) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        if (state.expanded.contains(state.files[i].id))
            positions.push_back(i);
    }
    return positions;
}

std::vector<std::optional<RenderStateText>> combine_thumbnail_states(
    const combine::CombineState& state) {
    std::vector<std::optional<RenderStateText>> states;
    for (const combine::CombineEntry& entry : state.files) {
        const auto pages = page_range::parse_selection(entry);
        if (!pages || pages->empty()) {
            states.emplace_back(std::nullopt);
        } else {
            states.emplace_back(kNotRendered);
        }
    }
    return states;
}

}  // namespace folionix::ui::control
