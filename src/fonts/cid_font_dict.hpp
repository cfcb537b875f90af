#pragma once

#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::fonts {

// Adds the descendant of a Type0 font over a TrueType program addressed by glyph id: a
// CIDFontType2 with the Identity character collection and CIDToGIDMap, the given descriptor
// and W array. Returns the reference to it.
cos::Object add_identity_cid_font(cos::Document& doc, std::string_view base_name,
                                  const cos::Object& descriptor, cos::Array widths);

}  // namespace folionix::fonts
