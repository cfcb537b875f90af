/*
 * Fills the window options from constants, the built-in icon and the data folder; a failed icon is
 * logged and left out, and the window can still open.
 */
#include "app/native_options.hpp"

#include "app/app_icon.hpp"
#include "app/data_folders.hpp"
#include "log/log.hpp"
#include "settings/app_storage.hpp"

namespace folionix::app {

ui::WindowOptions native_options(bool gpu) {
    ui::WindowOptions options;
    options.title = "Quib Pro";
    options.width = 1440;
    options.height = 920;
    options.min_width = 820;
    options.min_height = 520;
    options.app_id = "org.quib.folionix";
    options.drag_and_drop = true;
    if (auto icon = window_icon_from_png(builtin_icon_png())) {
        options.icon = std::move(*icon);
    } else {
        log::warn("folionix", "app icon: {}", icon.error());
    }
    // Without a data folder, storage_file keeps its default value.
    if (auto folder = data_folder()) options.storage_file = *folder / settings::kStorageFileName;
    options.gpu = gpu;
    return options;
}

}  // namespace folionix::app
