#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/byte_buffer.hpp"

// What a form-data or comment file holds, told from its content alone. The file's name says
// nothing reliable: an FDF file saved as .xfdf is still FDF, and XFDF often travels as .xml.
namespace folionix::engine::exchange {

enum class DataKind : std::uint8_t { Fdf, Xfdf, Xml, CommaText, TabText };

// How text that is neither FDF nor XML is split. A file named as tab-separated text (.txt, .tab,
// .tsv) is read as such, its quotes text as the text export writes them (guessing from the
// content would take a one-column file's quotes for CSV quoting), unless its first line is
// plainly comma-separated names.
enum class TextReading : std::uint8_t { ByContent, Tabs };
TextReading text_reading_for(std::string_view file_name);

// FDF only when the very first bytes are "%FDF" (PDF syntax tolerates nothing before them);
// otherwise, after byte-order marks and white space, "<" means XML, XFDF when the root element's
// local name is exactly "xfdf"; anything else is text, comma- or tab-separated by its first
// separator outside quotes.
DataKind recognise_data(cos::ByteView bytes, TextReading reading = TextReading::ByContent);

// UTF-16 text (spreadsheets save "Unicode text" so) as UTF-8, its byte-order mark dropped: told
// by the mark, or without one by a zero byte beside each of the first two characters, which
// UTF-8 text never has. None for anything else.
std::optional<cos::Bytes> utf16_as_utf8(cos::ByteView bytes);

// The text after any leading UTF-8 byte-order marks, as the text readers take it.
std::string_view skip_byte_order_marks(std::string_view text);

// The text an XML reader should get: the bytes after any leading byte-order marks and white
// space, which would otherwise put the XML declaration out of place.
std::string_view xml_text(cos::ByteView bytes);

}  // namespace folionix::engine::exchange
