#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "cos/document.hpp"

namespace folionix::cos {

// Bounds a fork's caches keep while objects are read in bulk.
inline constexpr std::size_t kBulkMaxCached = 127;
inline constexpr std::uint64_t kBulkMaxBytes = 8ull << 20;

// Every object number that exists now: in use in the file or live in the changes, minus freed.
std::vector<std::uint32_t> object_numbers(const Document& document);
// Every number with a changed slot, live or freed, ascending.
std::vector<std::uint32_t> changed_numbers(const Document& document);
// Where each saved revision of the file ends (just past its %%EOF line), strictly increasing.
std::vector<std::uint64_t> revision_ends(const Document& document);

// load_object on a fork, then cuts the fork's caches back to the bulk bounds. With `keys`, as
// Document::load_object_entries (the part read is not kept).
Result<SharedObject> load_object_trimmed(ForkedDocument& fork, std::uint32_t number,
                                         std::optional<parser::KeptKeys> keys = std::nullopt);
SharedObject get_object_trimmed(ForkedDocument& fork, std::uint32_t number,
                                std::optional<parser::KeptKeys> keys = std::nullopt);

// Visits every object in ascending order of number through a fork of the document, so memory
// stays bounded and the document's own caches are untouched; unreadable objects come out as
// Null. The visitor returns false to stop.
void for_each_object(const Document& document,
                     const std::function<bool(ObjectId, const SharedObject&)>& visit);

}  // namespace folionix::cos
