#pragma once

#include <string_view>
#include <vector>

namespace folionix::sign {

// Fixed English notes on leniencies of encoding that a check used; callers keep the notes of
// valid signatures only.
using Notes = std::vector<std::string_view>;

}  // namespace folionix::sign
