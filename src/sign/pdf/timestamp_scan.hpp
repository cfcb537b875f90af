#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.hpp"

namespace folionix::sign::pdf {

class ValidationCache;

// A stored search is kept and updated only while it stays this small.
inline constexpr std::size_t kMaxScanNumbers = 4096;

// The document time stamps among the numbers, when every one of them is a dictionary (or null
// without an entry in use) both as the file has it and as the document has it now: then the
// objects changed in memory are all that an earlier search needs to look at again. Nothing when
// one is a stream or another kind, or fails to load.
std::optional<std::vector<cos::ObjectId>> recheck_changed_objects(
    const cos::Document& document, const std::vector<std::uint32_t>& numbers);

// The objects of the document that are document time stamps with a /ByteRange, ascending by
// number; the last search is reused for the objects that did not change since.
std::vector<cos::ObjectId> find_document_timestamps(const cos::Document& document,
                                                    ValidationCache& cache);

}  // namespace folionix::sign::pdf
