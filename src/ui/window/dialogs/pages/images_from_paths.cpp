#include <filesystem>

#include <fmt/format.h>

#include "engine/session/engine.hpp"
#include "jobs/whole_file.hpp"
#include "ui/window/dialogs/pages/page_tool_actions.hpp"

namespace folionix::ui::commands {

namespace {

// Image files larger than this are refused before reading: a picture that big would not decode
// into a page anyway, and reading it would stall the window.
constexpr std::uint64_t max_startup_image_bytes = 256ull << 20;

}  // namespace

std::optional<std::string> images_to_pdf_from_paths(App& app, const std::vector<std::string>& paths) {
    dialogs::ImageFileList files;
    for (const std::string& path : paths) {
        auto bytes = jobs::read_whole_file(path, max_startup_image_bytes);
        if (!bytes) return fmt::format("Couldn't read {}: {}", path, bytes.error().to_string());
        std::string name = std::filesystem::path(path).filename().string();
        if (name.empty()) name = path;
        files.push_back({std::move(name), engine::share_bytes(std::move(*bytes))});
    }
    dialogs::open_create_images(app, std::move(files));
    return std::nullopt;
}

}  // namespace folionix::ui::commands
