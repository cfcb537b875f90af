#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "ui/widgets/widget_registry.hpp"

// Small helpers shared by the interface's records and lists.
namespace folionix::ui {

// Splits at the separator, trims Unicode white space from each piece and drops empty pieces.
std::vector<std::string> split_trimmed(std::string_view text, std::string_view separator);

// The state of a page image or thumbnail as the automation state prints it.
struct ImageNone {};
struct ImagePending {};
struct ImageReady {
    std::uint64_t page = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct ImageFailed {
    std::string message;
};
using PageImageState = std::variant<ImageNone, ImagePending, ImageReady, ImageFailed>;

// "None", "Pending", "Ready { page: 0, width: 612, height: 792 }", "Failed(\"...\")".
std::string debug_print(const PageImageState& state);

enum class InitialViewPanel : std::uint8_t { PageOnly, Bookmarks, Pages, Attachments, Layers };
std::string_view debug_print(InitialViewPanel panel);
std::string_view debug_print(Toggled toggled);

namespace files {

// One file read whole, named by its file name.
struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Reads every file whole; stops at the first failure with "Couldn't read {path}: {error}". A file
// larger than `limit` bytes is a failure, refused before it is read.
std::expected<std::vector<NamedBytes>, std::string> read_all(
    const std::vector<std::filesystem::path>& paths,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

}  // namespace files

}  // namespace folionix::ui

// The debug texts above, for log lines and automation replies.
template <>
struct fmt::formatter<folionix::ui::PageImageState> : fmt::formatter<std::string_view> {
    auto format(const folionix::ui::PageImageState& state, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(folionix::ui::debug_print(state), ctx);
    }
};
template <>
struct fmt::formatter<folionix::ui::InitialViewPanel> : fmt::formatter<std::string_view> {
    auto format(folionix::ui::InitialViewPanel panel, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(folionix::ui::debug_print(panel), ctx);
    }
};
template <>
struct fmt::formatter<folionix::ui::Toggled> : fmt::formatter<std::string_view> {
    auto format(folionix::ui::Toggled toggled, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(folionix::ui::debug_print(toggled), ctx);
    }
};
