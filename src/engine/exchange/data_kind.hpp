#pragma once

#include <cstdint>
#include <string_view>

#include "cos/byte_buffer.hpp"

// What a form-data or comment file holds, told from its content alone. The file's name says
// nothing reliable: an FDF file saved as .xfdf is still FDF, and XFDF often travels as .xml.
namespace folionix::engine::exchange {

enum class DataKind : std::uint8_t { Fdf, Xfdf, Xml, CommaText, TabText };

// FDF only when the very first bytes are "%FDF" (PDF syntax tolerates nothing before them);
// otherwise, after byte-order marks and white space, "<" means XML, XFDF when the root element's
// local name is exactly "xfdf"; anything else is text, comma- or tab-separated by its first
// separator outside quotes.
DataKind recognise_data(cos::ByteView bytes);

// The text after any leading UTF-8 byte-order marks, as the text readers take it.
std::string_view skip_byte_order_marks(std::string_view text);

// The text an XML reader should get: the bytes after any leading byte-order marks and white
// space, which would otherwise put the XML declaration out of place.
std::string_view xml_text(cos::ByteView bytes);

}  // namespace folionix::engine::exchange
