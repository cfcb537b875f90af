#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/session/open_document.hpp"

namespace folionix::ui::files {

// The resource of a font on the page whose program is the font file's very bytes; none when the
// page has none, its fonts can't be listed or the file's name can't be read.
std::optional<std::string> find_loaded_font(const engine::OpenDocument* doc, std::uint64_t page,
                                            std::span<const std::uint8_t> font_file);

}  // namespace folionix::ui::files
