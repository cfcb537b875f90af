#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// The information keys that are not custom properties, compared byte for byte.
inline constexpr std::array<std::string_view, 9> STANDARD_INFO_KEYS = {
    "Title",    "Author",       "Subject", "Keywords", "Creator",
    "Producer", "CreationDate", "ModDate", "Trapped"};
inline constexpr std::size_t MAX_CUSTOM_PROPERTY_NAME = 127;
inline constexpr std::string_view CUSTOM_NAME_FORBIDDEN = "()<>[]{}/%#";
// The metadata stream is decoded up to this many bytes when a property is changed.
inline constexpr std::uint64_t XMP_DECODE_LIMIT = 16ull << 20;

bool is_standard_info_key(std::string_view key);

// Nothing, or Invalid with the reason a custom property cannot have this name.
Result<void> check_custom_property_name(std::string_view name);

// Sets one information entry to the trimmed value (a blank value removes it) and keeps the
// matching XMP property of the catalog's metadata packet in step. A packet that cannot be read
// or changed is left as it is; the information entry is still changed.
Result<void> set_document_property(cos::Document& document, std::string_view key,
                                   std::string_view value);

}  // namespace folionix::organize
