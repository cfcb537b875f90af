/*
 * Starts two page changes on the document in the current tab. Inserting asks for files through a
 * picker and finishes later, in the callback that receives the picked paths, while rotating builds
 * its edit at once from the dialog's choices and hands it to apply_edit.
 */
#include <algorithm>

#include "i18n/lookup.hpp"
#include "ui/files/named_file.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/insert_support.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui::files {

void pick_pages_to_insert(AppCore& app, std::optional<std::uint64_t> before) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) {
        app.set_status_tr("Open a document first");
        return;
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::OpenMany;
    request.filters = {
        {std::string(i18n::tr("PDF, images and text")),
         {"pdf", "png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k", "jpx", "txt",
          "text"}},
        {"PDF", {"pdf"}},
    };
    // Bound to the document as it is now: an answer that finds it edited or hidden changes
    // nothing, since the insertion point was chosen on the pages as they were.
    launch_picker(app, std::move(request), tab->document_id,
                  [before](AppCore& target, jobs::PickedPaths paths) {
                      // The answer comes after this function has returned, so the insertion point
                      // is captured by value.
                      insert_picked_files(target.whole(), paths, before);
                  });
}

void rotate_pages(AppCore& app, const dialogs::RotateOptions& choices) {
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = tab ? app.engine.find(tab->document_id) : nullptr;
    // No current tab and a tab whose document the engine doesn't find both end here, without a
    // message.
    if (doc == nullptr) return;
    const dialogs::PageScope scope{doc->page_count(), tab->selection, tab->current_page};
    auto edit = dialogs::rotate_edit(choices, scope, doc->pages);
    // An empty result means the choices select nothing, so no edit reaches the document.
    if (!edit) {
        app.set_status_tr("No pages match those choices");
        return;
    }
    apply_edit(app, std::move(*edit));
}

}  // namespace folionix::ui::files
