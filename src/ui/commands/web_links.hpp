#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_records.hpp"
#include "engine/document/page_info.hpp"
#include "render/page_text.hpp"

// Web addresses written in a page's text that are not links yet, ready for the Create links
// edit, and the messages of the two link commands.
namespace folionix::ui::links {

// The addresses of one page's text with the areas they cover in PDF user space (one area per
// line run). An address whose text already lies under one of `linked` (link rectangles of the
// page, x0 y0 x1 y1 in user space) is left out, so running the command twice adds nothing.
std::vector<engine::FoundAddress> unlinked_addresses(const render::PageText& text,
                                                     const engine::PageInfo& page,
                                                     std::uint64_t page_index,
                                                     std::span<const std::array<double, 4>> linked);

// "Created 1 link" / "Created {n} links", and "Removed 1 link" / "Removed {n} links", translated.
std::string created_links_text(std::uint64_t count);
std::string removed_links_text(std::uint64_t count);

}  // namespace folionix::ui::links
