#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/commands/edit_records.hpp"

// How imported form data is told apart from XFA data.
namespace folionix::engine {

// Whether form-data text is XFA data: after byte-order marks and at most 100 leading processing
// instructions, comments and declarations within its first 64 KiB, its root element's local
// name is none of xfdf, html, body and fields.
bool is_xfa_data(std::string_view text);

}  // namespace folionix::engine
