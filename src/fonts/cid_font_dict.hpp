#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::fonts {

// Adds the descendant of a Type0 font over a program addressed by glyph id: a CIDFontType2 with
// the Identity character collection and CIDToGIDMap, the given descriptor and W array; for a
// program with CFF outlines a CIDFontType0, whose CIDs are its glyph ids. Returns the reference
// to it.
cos::Object add_identity_cid_font(cos::Document& doc, std::string_view base_name,
                                  const cos::Object& descriptor, cos::Array widths,
                                  bool cff_outlines = false);

// Whether an sfnt program carries CFF outlines (an OpenType "OTTO" file): it is embedded as a
// FontFile3 of subtype OpenType under a CIDFontType0, not as a FontFile2.
bool has_cff_outlines(std::span<const std::uint8_t> program);

}  // namespace folionix::fonts
