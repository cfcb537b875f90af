#include <filesystem>

#include "engine/session/engine.hpp"
#include "ui/records/record_helpers.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"

namespace folionix::ui::commands {

namespace {

// Image files larger than this are refused before reading: a picture that big would not decode
// into a page anyway, and reading it would stall the window.
constexpr std::uint64_t max_startup_image_bytes = 256ull << 20;

}  // namespace

std::optional<std::string> images_to_pdf_from_paths(App& app, const std::vector<std::string>& paths) {
    auto read = files::read_all(
        std::vector<std::filesystem::path>(paths.begin(), paths.end()), max_startup_image_bytes);
    if (!read) return std::move(read.error());
    dialogs::ImageFileList files;
    for (files::NamedBytes& file : *read)
        files.push_back({std::move(file.name), engine::share_bytes(std::move(file.bytes))});
    dialogs::open_create_images(app, std::move(files));
    return std::nullopt;
}

}  // namespace folionix::ui::commands
