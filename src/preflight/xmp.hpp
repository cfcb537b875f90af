#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

// The document's XMP packet, read one property at a time and written as the PDF/A
// identification packet. Reading never fails: anything unreadable is simply no value.
namespace folionix::preflight::xmp {

inline constexpr std::string_view kXmpMeta = "adobe:ns:meta/";
inline constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kPdf = "http://ns.adobe.com/pdf/1.3/";
inline constexpr std::string_view kXmpBasic = "http://ns.adobe.com/xap/1.0/";
inline constexpr std::string_view kPdfaId = "http://www.aiim.org/pdfa/ns/id/";
inline constexpr std::string_view kPdfuaId = "http://www.aiim.org/pdfua/ns/id/";

// The first property in document order (attributes of an element before the element) with
// this namespace and local name, trimmed. A packet the parser may not see (over 8 MiB never;
// too deep, too many attributes or not well-formed) is searched as text for the identification
// properties only.
std::optional<std::string> property_value(std::string_view packet, std::string_view namespace_name,
                                          std::string_view local_name);

// The text search for `prefix:name`: as an attribute in double, then single quotes, then as an
// element (its first rdf:li when it holds a list).
std::optional<std::string> scan_property(std::string_view packet, std::string_view qualified_name);

std::string unescape(std::string_view text);
// Markup escaped; C0 controls other than tab, line feed and carriage return, and U+FFFE/U+FFFF,
// are dropped so that the packet parses.
std::string escape(std::string_view text);

// "D:20240315093000+01'00'" as "2024-03-15T09:30:00+01:00"; missing fields are the earliest
// value, a missing zone is "Z". None without four year digits.
std::optional<std::string> pdf_date_to_xmp(std::string_view date);

// The packet with the Info entries as Dublin Core, PDF and XMP basic properties that declares
// PDF/A-`part` conformance level B, or no conformance without a part.
std::string identification_packet(const cos::Document& document, std::optional<int> part);

}  // namespace folionix::preflight::xmp

namespace folionix::preflight {

// The decoded text of one Info entry; none when it is missing, not a string, or empty.
std::optional<std::string> info_text(const cos::Document& document, std::string_view key);

}  // namespace folionix::preflight
