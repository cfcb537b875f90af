#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "cos/error.hpp"
#include "cos/object.hpp"
#include "cos/xref_map.hpp"

namespace folionix::cos {

struct XrefTrailer {
    Dictionary trailer;
    bool is_stream = false;
};

// Reads the section at `offset` entry by entry into `entries` (a fresh builder per section),
// tolerating what reading on demand declines. Within the section the first entry given for a
// number wins; numbers whose data is doubtful (listed again differently, in use at offset 0, an
// unknown row type) are appended to `anomalies`. A renumbered table leaves a warning. After a
// failure the builder and lists may hold what was stored before it.
Result<XrefTrailer> parse_xref_section(ByteView file, std::uint64_t decode_limit,
                                       std::uint64_t offset, XrefMapBuilder& entries,
                                       std::vector<std::uint32_t>& anomalies,
                                       std::vector<std::string>& warnings);

}  // namespace folionix::cos
