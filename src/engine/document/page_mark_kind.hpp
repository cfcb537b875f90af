#pragma once

#include "edit/page_mark_kind.hpp"

namespace folionix::engine {

// The kinds of page marks: content the program itself added and can update or remove later.
using PageMarkKind = edit::PageMarkKind;

}  // namespace folionix::engine
