#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fonts/error.hpp"

namespace folionix::fonts {

struct FamilyName {
    std::string family;           // name ID 1
    std::string postscript_name;  // name ID 6, else the family without its spaces
};

// The family and PostScript names, or "the font has no family name". `face` is the face of a
// collection, read in place.
Result<FamilyName> family_name(std::span<const std::uint8_t> program, std::uint32_t face = 0);

// The style within the family of name ID 1 (name ID 2: "Regular", "Bold Italic"), empty when
// the font names none.
std::string style_name(std::span<const std::uint8_t> program, std::uint32_t face = 0);

// The family name when the name table declares a licence we accept for embedding (SIL Open
// Font, Apache, Ubuntu Font Licence, Bitstream Vera, MIT, IPA Font), the OS/2 table's
// embedding permissions (fsType) let a document carry a subset of its outlines, and neither
// maker nor family is excluded; otherwise the refusal. `face` is the face of a collection, read
// in place.
Result<std::string> check_embeddable(std::span<const std::uint8_t> program,
                                     std::uint32_t face = 0);

}  // namespace folionix::fonts
