#pragma once

#include "settings/value_result.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace folionix::settings {

// A stamp the user made from a PDF page or an image; data holds the whole source file.
struct CustomStamp {
    std::string category;
    std::string name;
    std::string file;
    std::uint64_t page = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
};

// Stored stamp data is capped: the settings text is read whole at every start, and a
// tampered or runaway entry must not make that start allocate without bound.
// The same 4 MiB that the Create Stamp dialog accepts from a file.
inline constexpr std::size_t kMaxStampDataBytes = 4u << 20;

read::Result<CustomStamp> custom_stamp_from_value(const Json& v);
Json custom_stamp_to_value(const CustomStamp& s);

// The elements of a stored list that read as stamps; the others are skipped.
std::vector<CustomStamp> custom_stamps_from_list(const Json& v);

}  // namespace folionix::settings
