#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "redact/area.hpp"

// Readers of what an XObject invocation is judged by: its box, its dictionaries, and the mark
// that holds it whole.
namespace folionix::redact {

// A box value (a reference followed): an array with exactly four numbers among its elements
// (others skipped), as x0 y0 x1 y1 ordered low to high; a NaN coordinate gives way to the other
// one of its pair. None for anything else.
std::optional<Area> read_box(const cos::Document& document, const cos::Object& value);

// The entries of a dictionary, or of a stream's dictionary (a reference followed); none for
// anything else.
std::optional<cos::Dictionary> resolve_dictionary(const cos::Document& document,
                                                  const cos::Object& value);

// The first mark that holds the whole box, within a hundredth of a point: a placement computed
// to the edges of its mark still lies inside it.
std::optional<std::size_t> containing_mark(std::span<const Area> marks, const Area& box);

}  // namespace folionix::redact
