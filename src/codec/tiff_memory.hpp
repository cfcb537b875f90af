// TIFF files held in memory and handed to libtiff through its client procedures, for writing
// page pictures and for reading fax pictures wrapped as TIFF.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace folionix::codec {

// A growable file in memory; libtiff seeks back to patch offsets, so writes may overwrite.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::uint64_t position = 0;
    std::string error;  // the first message libtiff reported
};

// libtiff over the file from its current position, its errors kept in `file.error` and its
// warnings dropped; null when libtiff refuses. `mode` is libtiff's ("r", "wl", ...).
// A `max_allocation` above 0 bounds each buffer libtiff allocates for itself.
TIFF* open_memory_tiff(MemoryFile& file, const char* mode, std::uint64_t max_allocation = 0);

// The first message libtiff reported, else the fallback.
std::string tiff_failure(const MemoryFile& file, const char* fallback);

}  // namespace folionix::codec
