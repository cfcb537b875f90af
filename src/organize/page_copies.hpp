#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/import_pages.hpp"

namespace folionix::organize {

namespace import {

// New page ids (one per requested source position, in request order) and the fields renamed.
struct InsertedPages {
    std::vector<cos::ObjectId> new_pages;
    std::vector<FieldRename> field_renames;
};

// The first object number an import will take: one past the highest in use (1 for none).
std::uint32_t first_new_number(const cos::Document& document);
// Every object in use from that number on, with its current generation.
std::vector<cos::ObjectId> objects_from(const cos::Document& document, std::uint32_t first);

// Imports pages and merges what it created with equal objects already there; when the import
// fails, every object it created is freed again, so the target holds no trace of it.
Result<InsertedPages> import_with_rollback(cos::Document& target,
                                           std::shared_ptr<const cos::Document> source,
                                           const std::vector<std::uint64_t>& pages,
                                           std::uint64_t position, bool keep_field_names);
// Plain copies for duplicating and replacing: field names kept, no bookmarks.
Result<std::vector<cos::ObjectId>> import_page_copies(cos::Document& target,
                                                      std::shared_ptr<const cos::Document> source,
                                                      const std::vector<std::uint64_t>& pages,
                                                      std::uint64_t position);

}  // namespace import

// The page-dictionary entries a replacement carries into the page it replaces.
inline constexpr std::array<std::string_view, 8> REPLACED_PAGE_KEYS = {
    "Contents", "Resources", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", "Rotate"};

// Gives each listed page the content and boxes of the matching source page; the page objects
// stay, so links, bookmarks and annotations that lead to them still do.
Result<void> replace_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                           std::shared_ptr<const cos::Document> source,
                           const std::vector<std::uint64_t>& source_positions);
// Copies the listed pages (in page order) to `at`, or just after the last listed page.
Result<void> duplicate_pages(cos::Document& document, const std::vector<std::uint64_t>& positions,
                             std::optional<std::uint64_t> at);

}  // namespace folionix::organize
