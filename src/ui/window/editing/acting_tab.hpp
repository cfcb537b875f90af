#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/window/app_core.hpp"

namespace folionix::ui::editing {

// While alive, the tab of `document` stands as the current one, so the steps that act on the
// current document (commands, the clipboard, the dialogs' openers and their edits) act on it;
// the tab shown before is current again afterwards. The side-by-side comparison shows a second
// document beside the active tab, whose menus and dialogs belong to that document. Nothing
// changes when no tab shows the document.
class ActingTab {
public:
    ActingTab(AppCore& app, std::uint64_t document) : app_(app), before_(app.active_tab) {
        for (std::size_t i = 0; i < app.tabs.size(); ++i) {
            if (app.tabs[i].document_id != document) continue;
            app.active_tab = i;
            acting_ = i;
            break;
        }
    }
    // A step that made another tab current meanwhile (a tab it opened) keeps it current.
    ~ActingTab() {
        if (!acting_ || app_.active_tab != acting_) return;
        if (!before_ || *before_ < app_.tabs.size()) app_.active_tab = before_;
    }
    ActingTab(const ActingTab&) = delete;
    ActingTab& operator=(const ActingTab&) = delete;

private:
    AppCore& app_;
    std::optional<std::size_t> before_;
    std::optional<std::size_t> acting_;
};

}  // namespace folionix::ui::editing
