#pragma once

// The small parsers under the template reader: measurements, colours, integers and the
// keyword attributes. None of them fails: an unreadable value gives none or the default.

#include <cstdint>
#include <optional>
#include <string_view>

#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

// A number with an optional unit (pt, mm, cm, in, px, pc; none is points), in points clamped
// to ±100,000; none for another unit, a percentage or no number.
std::optional<double> parse_measurement(std::string_view text);
// "r,g,b" in 0 to 255, as fractions clamped to 0 to 1.
std::optional<Rgb> parse_color(std::string_view text);
// A decimal number: optional sign, digits with at most one point, an exponent when allowed.
std::optional<double> parse_decimal(std::string_view text, bool exponent);
// An optional "+" then decimal digits, fitting 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// The attribute, trimmed, as a signed 64-bit decimal integer.
std::optional<std::int64_t> parse_int_attr(const Element& element, std::string_view name);
std::optional<HAlign> parse_halign(const std::string* value);
std::optional<VAlign> parse_valign(const std::string* value);
// The anchorType attribute as fractions (horizontal, vertical).
std::pair<double, double> parse_anchor(const std::string* value);
LayoutKind parse_layout_attr(const std::string* value);
// The presence of containers, borders, edges, fills and captions (trimmed).
Presence parse_presence(const std::string* value);

// A measurement attribute of the element.
std::optional<double> measurement_attr(const Element& element, std::string_view name);

}  // namespace folionix::xfa
