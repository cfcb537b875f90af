#include <algorithm>

#include "i18n/lookup.hpp"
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
                      std::vector<FileToInsert> files;
                      for (const std::filesystem::path& path : paths) {
                          const std::string name = path.filename().string();
                          files.push_back({name.empty() ? path.string() : name, path});
                      }
                      if (!files.empty()) insert_files_as_pages(target.whole(), std::move(files), before);
                  });
}

void rotate_pages(AppCore& app, std::vector<std::uint64_t> pages, int degrees) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr || app.engine.find(tab->document_id) == nullptr) return;
    if (pages.empty()) {
        if (tab->selection.empty())
            pages = {tab->current_page};
        else
            pages.assign(tab->selection.begin(), tab->selection.end());
    }
    std::erase_if(pages, [&](std::uint64_t p) { return p >= tab->page_count; });
    if (pages.empty()) {
        app.set_status_tr("No pages match those choices");
        return;
    }
    const std::uint64_t id = tab->document_id;
    if (apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{pages, degrees}}))
        sync_tab_pages(app, id);
}

}  // namespace folionix::ui::files
