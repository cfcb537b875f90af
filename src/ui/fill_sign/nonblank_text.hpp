#pragma once

#include <optional>
#include <utility>

#include "base/white_space.hpp"

namespace folionix::ui::fill_sign {

// The pending text entry when its text holds more than white space, unchanged (its own spaces
// included); a blank entry is dropped, so that it makes no text item. `Entry` has a UTF-8
// `text`.
template <typename Entry>
std::optional<Entry> keep_nonblank_text(std::optional<Entry> entry) {
    if (!entry || base::trim_white_space(entry->text).empty())
        return std::nullopt;
    return entry;
}

}  // namespace folionix::ui::fill_sign
