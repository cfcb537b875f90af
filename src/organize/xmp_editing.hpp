#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::organize {

// How a property is written: one x-default language alternative, an ordered array of one item,
// or the value as the element's text.
enum class XmpValueKind : std::uint8_t { LangAlt, Seq, Simple };

// Text safe for XML character data and double-quoted attributes: characters XML does not allow
// and control characters (tab, line feed and carriage return aside) are dropped; & < > " become
// references. The apostrophe stays.
std::string xmp_escape(std::string_view text);

// Where an attribute of the packet sits: `removal_start` is where deleting it begins (the white
// space before its name), the value lies in [value_start, value_end).
struct XmpAttributePlace {
    std::size_t removal_start = 0;
    std::size_t value_start = 0;
    std::size_t value_end = 0;
    char quote = '"';
};
std::optional<XmpAttributePlace> xmp_find_attribute(std::string_view packet, std::string_view name);

// The packet with a description block holding `element` inserted before its last </rdf:RDF>;
// nothing when the packet has none.
std::optional<std::string> xmp_add_description(std::string_view packet, std::string_view name,
                                               std::string_view namespace_uri,
                                               std::string_view element);

// The packet with the property set to `value`, or removed when `value` is empty; everything else
// stays byte for byte. Nothing when there is nothing to do or nowhere to put it.
std::optional<std::string> xmp_set_property(std::string_view packet, std::string_view name,
                                            std::string_view namespace_uri, XmpValueKind kind,
                                            std::string_view value);

}  // namespace folionix::organize
