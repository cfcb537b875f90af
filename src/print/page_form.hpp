#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "print/layout.hpp"

namespace folionix::print {

// All the content streams of one page together never decode to more than this.
inline constexpr std::uint64_t kPageContentBudget = 1ull << 30;

// The decoded content of a page: its streams in order, each followed by a line feed. Streams
// that are not streams or do not decode are left out; the whole page shares one decoding budget.
cos::Bytes page_content(const cos::Document& document, const cos::Dictionary& page);

// The numbers of an array entry (references followed), other elements skipped; none when the
// entry is missing or not an array.
std::optional<std::vector<double>> number_array(const cos::Document& document,
                                                const cos::Dictionary& dict, std::string_view key);

// Adds to `document` a form XObject that draws a page (its dictionary as pages::catalog_pages
// gives it, inherited entries filled in) in its own user space, clipped to its visible box, with
// the annotations `choice` prints drawn from their normal appearances. Gives the form's object
// number (generation 0). Whatever of the page cannot be read is left out; the form is always made.
// With `isolated` the form is an isolated transparency group (the page's own group made isolated,
// or a new one): a reader composes a page on nothing and only then lays it on the paper, so what
// the page blends with is its own painting, never whatever the sheet drew beneath it.
std::uint32_t page_form(cos::Document& document, const cos::Dictionary& page,
                        AnnotationChoice choice, bool isolated = false);

}  // namespace folionix::print
