#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fonts/error.hpp"

namespace folionix::fonts {

// A record of the name table of a TrueType/OpenType program (the first face of a collection),
// decoded to UTF-8; Windows English records are preferred, then other Windows, Unicode and
// Macintosh ones. None when the program or its name table can't be read or lacks the record.
std::optional<std::string> font_name_record(std::span<const std::uint8_t> program,
                                            std::uint16_t name_id);

// Whether the program has a name table that can be read.
bool has_name_table(std::span<const std::uint8_t> program);

struct FamilyName {
    std::string family;           // name ID 1
    std::string postscript_name;  // name ID 6, else the family without its spaces
};

// The family and PostScript names, or "the font has no family name".
Result<FamilyName> family_name(std::span<const std::uint8_t> program);

// The family name when the name table declares a licence we accept for embedding (SIL Open
// Font, Apache, Ubuntu Font Licence, Bitstream Vera, MIT, IPA Font), the OS/2 table's
// embedding permissions (fsType) let a document carry a subset of its outlines, and neither
// maker nor family is excluded; otherwise the refusal. `face` is the face of a collection, read
// in place.
Result<std::string> check_embeddable(std::span<const std::uint8_t> program,
                                     std::uint32_t face = 0);

}  // namespace folionix::fonts
