#include "ui/window/files/hidden_review.hpp"

#include <array>
#include <cstdint>

#include "redact/sanitize/scan.hpp"
#include "ui/dialogs/hidden_info.hpp"
#include "ui/dialogs/scripts_state.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui::files {

namespace {

using Counts = std::array<std::uint64_t, dialogs::hidden_info_kind_count>;

Counts hidden_counts(const engine::OpenDocument& doc) {
    Counts counts{};
    // The dialog's rows are the scan's categories, in the same order.
    static_assert(dialogs::hidden_info_kind_count == redact::sanitize::kHiddenCategories);
    for (const redact::sanitize::CategoryCount& line :
         redact::sanitize::scan_hidden_information(*doc.document))
        counts[static_cast<std::size_t>(line.category)] = line.count;
    return counts;
}

}  // namespace

void open_remove_hidden(AppCore& app, dialogs::ToolDialogsState& tool_dialogs) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return;
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    if (doc == nullptr)
        return;
    // Nine rows saying "none" would claim a file not read yet hides nothing.
    tool_dialogs.remove_hidden_items.clear();
    if (doc->document)
        tool_dialogs.remove_hidden_items = dialogs::hidden_items(hidden_counts(*doc));
    app.dialog.open(settings::Dialog::RemoveHidden);
}

}  // namespace folionix::ui::files
