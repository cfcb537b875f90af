#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "annot/appearance/stamp_table.hpp"
#include "annot/edit_context.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

// The common entries of a new annotation, in one fixed order: Type, Subtype, Rect (as given),
// Contents (always, also empty), T (a non-empty author), M and CreationDate (the context's
// date), NM (a non-empty name), P and F 4 (print). The caller adds the entries of its kind.
cos::Dictionary new_annot_dict(std::string_view subtype, const std::array<double, 4>& rect,
                               cos::ObjectId page, std::string_view contents,
                               std::string_view author, const EditContext& context);

// An array of Real numbers (never Integers), in order.
cos::Object real_array(const std::vector<double>& values);

// The Name written for a new standard stamp.
std::string_view stamp_name(StandardStamp stamp);

}  // namespace folionix::annot
