// The images embedded in pages, as files, read from a document snapshot.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "create/page_images.hpp"

namespace folionix::engine {

struct DocumentSnapshot;

// The most decoded bytes one stream of the fresh copy may give: a picture larger than this is
// reported as not exported rather than held in memory.
inline constexpr std::uint64_t kEmbeddedImagesDecodeLimit = 1ull << 30;

// The embedded images of the pages (0-based), each once, from a fresh copy of the snapshot's
// bytes opened with its password; an image whose shorter side has fewer than `min_side` pixels
// is passed over. The PDF layer's error text when the bytes no longer open.
std::expected<create::PageImageExport, std::string> export_all_images(
    const DocumentSnapshot& snapshot, const std::vector<std::uint64_t>& pages,
    std::uint32_t min_side);

}  // namespace folionix::engine
