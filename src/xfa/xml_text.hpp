#pragma once

// The text operations of the datasets writer: XML escaping, element names, tag names read out
// of the source, splices that append inside an element, and the notes that name fields.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/depth.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {

inline constexpr std::string_view kXfaDataNamespace = "http://www.xfa.org/schema/xfa-data/1.0/";
inline constexpr std::string_view kXdpNamespace = "http://ns.adobe.com/xdp/";
inline constexpr std::string_view kXdpPdfNamespace = "http://ns.adobe.com/xdp/pdf/";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// The deepest element nesting of an XML text, measured by a scan so that every XFA reader can
// refuse a text too deep before it builds a tree of it.
inline std::size_t xml_max_depth(std::string_view text) { return xml::max_depth(text); }

// A replacement of the bytes [start, end) of a text; start == end inserts.
struct Splice {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Whether `at` starts a UTF-8 character of `text` (or is its end).
inline bool is_char_boundary(std::string_view text, std::size_t at) {
    return at == 0 || at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

struct Escaped {
    std::string text;
    bool dropped = false;  // characters XML 1.0 cannot carry were left out
};

// Escapes &, <, >, " and carriage return; drops other controls, U+007F to U+009F, U+FFFE and
// U+FFFF. Serves character data and double-quoted attribute values alike.
Escaped escape_xml_text(std::string_view text);

// A valid element name: characters other than ASCII letters, digits, "-", "." and "_" become
// "_", and "_" goes in front of a name that does not begin with a letter or "_".
std::string xml_name(std::string_view text);

// The qualified name of the tag whose "<" is at `start`, scanning no further than `end`.
std::optional<std::string> tag_name_at(std::string_view text, std::size_t start, std::size_t end);

// The offset of the ">" that ends the start tag at `start` (quoted values skipped), before
// `end`.
std::optional<std::size_t> start_tag_end(std::string_view text, std::size_t start, std::size_t end);

// A splice that puts `content` at the end of the element text[start, end): before its end tag,
// or turning an empty-element tag into start tag, content and end tag.
std::optional<Splice> append_into_element(std::string_view text, std::size_t start,
                                          std::size_t end, std::string_view content);

// Adds a note "message: field" or names the field in the note of that message already there:
// four fields at most, then ", …"; no new note once there are 20.
void add_field_note(std::vector<std::string>& notes, std::string_view message,
                    std::string_view field);

// The prefix the element's scope binds to the XFA data namespace; none for a default one.
std::optional<std::string> data_prefix_in_scope(const xml::Document& doc, std::size_t element);

// The source of the element with a declaration added to its start tag for every namespace in
// scope that the tag does not declare itself.
std::optional<std::string> element_source_with_namespaces(std::string_view text,
                                                          const xml::Document& doc,
                                                          std::size_t element);

// The start tag that wraps a datasets packet whose xfa: and xdp: prefixes are declared in
// another packet, and its end tag.
std::string wrapper_start();
inline constexpr std::string_view kWrapperEnd = "</folionix-wrap>";

// A datasets packet of its own holding `data_xml` in its data element, on one line.
std::string datasets_packet(std::string_view data_xml);

}  // namespace folionix::xfa
