#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/curve_text.hpp"
#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// The dictionary of a dictionary or a stream; null for any other object.
const cos::Dictionary* dictionary_of(const cos::Object& object);
cos::Dictionary* dictionary_of(cos::Object& object);

// The first entry with the key (a reference loaded) as text: a string decoded as a PDF text
// string, a name as UTF-8; NULs and then white space trimmed at both ends; none when missing,
// of another kind or empty after trimming.
std::optional<std::string> dict_get_text(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key);

// The first entry with the key (a reference loaded) as an array of 32-bit floats: integers and
// reals converted, any other element 0; empty when missing or not an array.
std::vector<float> dict_get_floats(const cos::Document& document, const cos::Dictionary& dict,
                                   std::string_view key);

// The numbers of a direct array under the key; none when it is missing, not a direct array or
// holds anything but integers and reals.
std::optional<std::vector<double>> dict_get_numbers(const cos::Dictionary& dict,
                                                    std::string_view key);

// The integers and reals of a list as doubles, in order; other elements skipped.
std::vector<double> collect_numbers(const cos::Array& items);

// The points of a direct array under the key (L, Vertices): its integers and reals in pairs,
// other elements skipped; none unless there are at least 4 numbers, an even count, all finite.
std::optional<std::vector<Point>> dict_get_points(const cos::Dictionary& dict,
                                                  std::string_view key);

// The numbers of an array value (the value and each element followed when a reference);
// other elements skipped; empty for no value or a value that is not an array.
std::vector<double> resolve_numbers(const cos::Document& document, const cos::Object* value);

// Replaces the first entry with the key in place, or appends one.
void dict_set(cos::Dictionary& dict, std::string_view key, cos::Object value);
void dict_set_string(cos::Dictionary& dict, std::string_view key, cos::String value);

// /F of an annotation (a reference followed): an integer as it is, a finite whole real
// truncated with saturation, anything else 0.
std::int64_t flags_value(const cos::Document& document, const cos::Dictionary& annotation);

// The flags of the annotation stored under `number` (its generation ignored); 0 when the object
// is not a dictionary.
std::int64_t annotation_flags(const cos::Document& document, std::uint32_t number);

inline constexpr std::int64_t kLockedFlag = 128;

}  // namespace folionix::annot
