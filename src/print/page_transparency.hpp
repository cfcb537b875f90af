#pragma once

#include "cos/document.hpp"

namespace folionix::print {

// Whether a page draws with a blend mode other than Normal, in its own resources or those of the
// forms, patterns and annotation appearances it may draw. Only such drawing depends on what lies
// beneath it: alpha, soft masks and knockout groups composite the same over painted white paper
// as over bare paper. Read from the resources alone, so a state the content never selects still
// counts; what can't be read counts as not blending.
bool page_blends_with_backdrop(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::print
