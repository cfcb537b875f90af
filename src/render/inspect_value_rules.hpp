#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "cos/object.hpp"

// The rules the inspection reads values by, kept where the stages read them so a report is the
// same whichever parser read the file: numbers are carried as 32-bit floats, a stream's Length
// is the byte count of the data it holds, and an object nested too deeply is unreadable.
namespace folionix::render::inspect {

// Levels of nesting an object may hold: an array costs one level, a dictionary (or a stream's)
// two, one for itself and one for its values; a value reached at a level beyond this is too
// deep.
inline constexpr std::size_t kNestingDepthLimit = 100;

// What an object nested beyond the limit is, as the object reader words it.
inline constexpr std::string_view kNestingLimitText =
    "object graph traversal reached the nesting-depth limit, may indicate a reference cycle";

// The nearest 32-bit value; beyond the 32-bit range, an infinity of the same sign.
float narrow_real(double value);

// A stream's dictionary with Length the byte count of its raw data: an existing Length (also one
// given by reference, or a wrong one) keeps its place and takes the count; a missing one is
// added at the end.
cos::Dictionary stream_dictionary(const cos::Stream& stream);

// Whether every value the object holds (references not followed) lies within the nesting-depth
// limit, counted from `depth`; the limit's text when one does not.
std::expected<void, std::string> check_nesting(const cos::Object& value, std::size_t depth = 0);

}  // namespace folionix::render::inspect
