#include "ui/menus/panel_routines.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui::panels {

SearchFieldInfo search_field_info(bool enabled, std::string_view text, std::string_view before) {
    SearchFieldInfo info;
    info.enabled = enabled;
    info.label = std::string(i18n::tr("Search"));
    info.text = std::string(text);
    if (text != before) info.previous = std::string(before);
    return info;
}

bool optimize_progress(OptimizeShared& shared, const std::array<std::uint64_t, 3>& report) {
    std::lock_guard lock(shared.mutex);
    if (shared.broken) return false;
    shared.latest = report;
    return !shared.cancel_requested;
}

}  // namespace folionix::ui::panels
