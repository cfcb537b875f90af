/*
 * Indexes the installed fonts on a worker thread and keeps the list in a slot that readers copy
 * from under its mutex. An absent list means the search is still running; an empty one is a final
 * answer.
 */
#include "ui_services/font_discovery.hpp"

#include <utility>

#include "jobs/worker.hpp"

namespace folionix::ui {

namespace fonts {

std::vector<std::filesystem::path> installed_font_folders() {
    return engine::system_font_folders();
}

SharedDiscovery start_font_discovery(jobs::RepaintHandle repaint, FolderSource folders) {
    auto slot = std::make_shared<DiscoverySlot>();
    auto started = jobs::start_worker(
        "document-font-discovery",
        [slot, repaint = std::move(repaint), folders = std::move(folders)]() mutable {
            files::font_discovery_main(std::move(slot), std::move(repaint), folders);
        });
    if (!started) {
        std::lock_guard lock(slot->mutex);
        slot->fonts.emplace();
    }
    return slot;
}

std::optional<std::vector<engine::FontFile>> system_font_families(
    const jobs::RepaintHandle& repaint) {
    // Initialised once even when threads race here; the repaint handle of later calls goes unused.
    static const SharedDiscovery slot = start_font_discovery(repaint);
    std::lock_guard lock(slot->mutex);
    return slot->fonts;
}

}  // namespace fonts

namespace files {

void font_discovery_main(fonts::SharedDiscovery slot, jobs::RepaintHandle repaint,
                         const fonts::FolderSource& folders) {
    // Indexing runs before the lock is taken, so a reader polling the slot isn't held up by the
    // disk.
    auto found = engine::index_font_folders(folders());
    {
        std::lock_guard lock(slot->mutex);
        slot->fonts = std::move(found);
    }
    jobs::request_repaint(repaint);
}

}  // namespace files

}  // namespace folionix::ui
