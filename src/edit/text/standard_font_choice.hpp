#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

enum class StandardFamily : std::uint8_t { Helvetica, Times, Courier };

// The standard family a font family name's words point to, none when they point to none.
std::optional<StandardFamily> family_named_by(std::string_view family_name);

// The standard family that stands in for a font family: the one its name's words point to,
// Helvetica when they point to none.
StandardFamily guess_standard_family(std::string_view family_name);

// The BaseFont of the standard font of a family, weight and slant ("Times-BoldItalic").
std::string_view standard_font_name(StandardFamily family, bool bold, bool italic);

// The resource name of a standard font: "FXEd" and its name without hyphens, so that two
// different standard fonts on one page never share a resource.
std::string standard_font_resource_name(std::string_view standard_name);

// The direct font dictionary of a standard font with WinAnsiEncoding.
cos::Dictionary standard_font_dictionary(std::string_view standard_name);

// Sets the standard font into a Font resource dictionary under its own resource name, as a
// direct dictionary there (no object is left behind when a later edit drops it). An entry that
// already holds that font is kept as it is; when the name holds another font, a free one is taken
// ("FXEdHelvetica-1"). Returns the name.
std::string add_standard_font(cos::Document& document, cos::Dictionary& fonts,
                              std::string_view standard_name);

// One character per byte, ISO 8859-1.
std::string latin1_to_string(std::string_view bytes);

// Whether reading `text` back from its WinAnsi bytes (`read_back`) lost a character: a pair, up to
// the shorter of the two, where the text's character is not "?" and the read-back one is.
bool winansi_lost_char(std::string_view text, std::string_view read_back);

// Refuses text whose WinAnsi form lost a character (a character other than "?" read back as
// "?"); `shown` is the text as it will be written, `typed` the user's text for the message.
Result<void> check_winansi_round_trip(std::string_view typed, std::string_view shown,
                                      std::string_view family_name, std::string_view standard_name);

}  // namespace folionix::edit
