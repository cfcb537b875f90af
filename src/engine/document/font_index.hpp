#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace folionix::engine {

// An installed face whose licence allows embedding, named by its name table: family and style
// (name IDs 1 and 2), the PostScript name (the family without its spaces when it has none).
struct FontFile {
    std::filesystem::path path;
    std::string family;
    std::string postscript_name;
    std::string style{};        // "Regular", "Bold Italic"
    std::uint32_t index = 0;  // the face within a collection (.ttc)
    bool operator==(const FontFile&) const = default;
};

// Bounds of the folder walk, so that a huge or looping tree can't stall the background job.
struct FontWalkLimits {
    std::size_t max_start_folders = 16;
    std::size_t max_entries = 4096;
    std::size_t max_listed_depth = 3;
    std::uint64_t max_file_bytes = 64ull << 20;  // a CJK collection is 20 to 30 MiB
    std::uint64_t total_bytes = 512ull << 20;
};

// The font folders fontconfig is configured with, in its order.
std::vector<std::filesystem::path> system_font_folders();

// The faces of the TrueType and OpenType files and collections under the folders (CFF-flavoured
// ones included) that may be embedded, one entry per face, sorted by PostScript name, then path
// and face. Never fails: what can't be read is skipped, and links are never followed.
std::vector<FontFile> index_font_folders(const std::vector<std::filesystem::path>& folders,
                                         const FontWalkLimits& limits = {});

}  // namespace folionix::engine
