#pragma once

#include <cstdint>
#include <string>

#include "organize/split_points.hpp"

namespace folionix::ui::dialogs {

// What the split dialog tells the user before splitting: how many files the rule makes of the
// document's pages, translated.
std::string split_summary(std::uint64_t page_count, const organize::SplitRule& rule);

}  // namespace folionix::ui::dialogs
