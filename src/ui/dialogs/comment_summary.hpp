#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/commands/comment_summary_order.hpp"

// The comment summary's options: one layout and the order of the comments in it.
namespace folionix::ui::dialogs {

enum class SummarySort : std::uint8_t { Page = 0, Author = 1, Date = 2, Type = 3 };

// English labels in the listed order, which is also the stored value.
inline constexpr std::array<std::string_view, 4> summary_sort_labels{"Page", "Author", "Date",
                                                                     "Type"};

inline engine::CommentSummaryOrder summary_order(SummarySort sort) {
    return static_cast<engine::CommentSummaryOrder>(sort);
}

}  // namespace folionix::ui::dialogs
