#include "ui/combine/preview_page.hpp"

#include <algorithm>

#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

std::optional<PreviewedPage> previewed_page(const CombineState& state) {
    if (!state.preview) return std::nullopt;
    const CombineEntry* entry = state.find(state.preview->entry_id);
    if (entry == nullptr) return std::nullopt;
    const auto pages = page_range::parse_selection(*entry);
    if (!pages || pages->empty()) return std::nullopt;
    PreviewedPage shown;
    shown.entry = entry;
    shown.taken = pages->size();
    shown.position = std::min<std::uint64_t>(state.preview->position, pages->size() - 1);
    shown.page = state.preview->shown_page.value_or((*pages)[shown.position]);
    return shown;
}

}  // namespace folionix::ui::combine
