#pragma once

#include <optional>
#include <string>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

// Pictures larger than this are left out of the model, with a note.
inline constexpr std::size_t kMaxPictureBytes = 33'554'432;

// The value of a draw, field or caption (its value element, or none). Pictures too large or
// not decodable are left out with a note appended to `notes`.
Content read_value_content(const std::optional<Element>& value, std::vector<std::string>& notes);

}  // namespace folionix::xfa
