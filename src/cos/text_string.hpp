#pragma once

#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace folionix::cos {

// Encodes UTF-8 text as a PDF text string (hex flag off): plain printable ASCII with tab, line
// feed and carriage return stays as it is, anything else becomes UTF-16BE behind FE FF.
String text_string(std::string_view text);

// Decodes the bytes of a PDF text string (UTF-16BE or UTF-8 with their marks, bare UTF-8, or
// PDFDocEncoding) into UTF-8. Never fails: undecodable input becomes U+FFFD.
std::string decode_text_string(std::string_view bytes);

}  // namespace folionix::cos
