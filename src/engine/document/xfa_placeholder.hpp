#pragma once

#include "engine/session/open_document.hpp"

namespace folionix::engine {

// Whether the pages shown are the placeholder a dynamic XFA form carries: the form asks to be
// rendered (NeedsRendering) and this program did not lay it out. A form without the flag shows
// the pages its producer drew, which are the form.
bool shows_xfa_placeholder(const OpenDocument& document);

}  // namespace folionix::engine
