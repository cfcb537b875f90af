#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::a11y {

// An MCID or number key: an Integer, or a finite whole Real converted with saturation.
std::optional<std::int64_t> number_value(const cos::Object& object);

// The MCIDs a structure element owns directly in its K (integers and MCR dictionaries), in
// order with repeats; kid elements and references are not followed.
std::vector<std::int64_t> element_mcids(const cos::Dictionary& element);
void collect_mcids(const cos::Object& kid, std::vector<std::int64_t>& out);

// The MCID of a BDC from its second operand: an inline property list, or a name of the page's
// Properties resources.
std::optional<std::int64_t> operation_mcid(const cos::Document& document,
                                           const cos::Dictionary& properties,
                                           std::span<const cos::Object> operands);

// The entries of the page's Properties resources (the Resources may be inherited).
cos::Dictionary page_properties(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::a11y
