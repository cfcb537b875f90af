#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui {
struct AppCore;
}

// The pickers by which the user chooses a picture file for the current document; each picked
// file becomes one edit of the document the picker was opened for.
namespace folionix::ui::pickers {

// "Add image…": the picture becomes a new picture item on the current page, and the editing
// tools take over so it can be moved at once.
void pick_image_to_add(AppCore& app);

// "Select Icon": the picture of the button field with this full name.
void pick_field_icon(AppCore& app, std::string field_name);

// "Replace image" for a picture item made with the content editor.
void pick_item_replacement(AppCore& app, std::uint64_t page, std::uint64_t item);

// "Replace Image…" of the page view's image menu: the picture placed on the page.
void pick_image_replacement(AppCore& app, std::uint64_t page, std::uint64_t image);

// The picked file as the edit's name and bytes; none after "Couldn't read {name}: {e}".
struct PickedPicture {
    std::string file_name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};
std::optional<PickedPicture> read_picked_picture(AppCore& app, const std::filesystem::path& path);

// What each picker does with the file the user picked: read it whole and hand its bytes, with
// the file's name, to the edit; a file that can't be read is reported and changes nothing.
void add_image_from_file(AppCore& app, const std::filesystem::path& path);
void set_button_icon_from_file(AppCore& app, std::string field_name,
                               const std::filesystem::path& path);
void replace_image_from_file(AppCore& app, std::uint64_t page, std::uint64_t item,
                             const std::filesystem::path& path);
void replace_image_on_page_from_file(AppCore& app, std::uint64_t page, std::uint64_t image,
                                     const std::filesystem::path& path);

}  // namespace folionix::ui::pickers
