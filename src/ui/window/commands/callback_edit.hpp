#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::editing {

// Adds a picture to the current page of the active tab's document as the edit "Add image",
// `name` naming it in the undo history; `bytes` are shared with the edit, which reads them when
// the session applies it. Once it is in, the new picture is the selected item and the editing
// tools are shown, where it is moved and sized. False without an active tab or when the edit
// failed (the status line says why).
bool apply_callback_edit(AppCore& app, std::string name,
                         std::shared_ptr<const std::vector<std::uint8_t>> bytes);

// The picture a user picked from a file, added as above: `name` is the file's name.
bool add_image_to_page(AppCore& app, std::string name,
                       std::shared_ptr<const std::vector<std::uint8_t>> bytes);

}  // namespace folionix::ui::editing
