#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/document/font_index.hpp"
#include "jobs/repaint.hpp"

namespace folionix::ui {

namespace fonts {

// The installed fonts the text editor's pickers offer; absent until the discovery has finished.
struct DiscoverySlot {
    std::mutex mutex;
    std::optional<std::vector<engine::FontFile>> fonts;
};
using SharedDiscovery = std::shared_ptr<DiscoverySlot>;

// Where the installed fonts live: fontconfig's folders. FOLIONIX_SYSTEM_FONTS turns off the
// interface's fallback fonts only; the editor's pickers list what is installed either way.
std::vector<std::filesystem::path> installed_font_folders();

using FolderSource = std::function<std::vector<std::filesystem::path>()>;

// Starts the "document-font-discovery" thread over the folders and returns the slot it fills.
// When the thread can't be started the slot holds an empty list at once, so readers stop
// waiting.
SharedDiscovery start_font_discovery(jobs::RepaintHandle repaint,
                                     FolderSource folders = installed_font_folders);

// A copy of the list once the discovery has finished; none (not ready) before. The first call
// in the process starts the one discovery.
std::optional<std::vector<engine::FontFile>> system_font_families(
    const jobs::RepaintHandle& repaint);

}  // namespace fonts

namespace files {

// The discovery thread's body: scans the folders, stores the list, asks for a repaint.
void font_discovery_main(fonts::SharedDiscovery slot, jobs::RepaintHandle repaint,
                         const fonts::FolderSource& folders);

}  // namespace files

}  // namespace folionix::ui
