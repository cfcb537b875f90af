#pragma once

#include <cstdint>
#include <optional>

#include "settings/enums.hpp"

namespace folionix::ui {

// The document and side panels shown, which the window's pop-ups belong to.
struct PopupOwner {
    std::optional<std::uint64_t> document;
    bool left_open = true;
    std::optional<settings::SidePanel> right;
    bool right_closed = false;
    bool comments_closed = false;
    bool operator==(const PopupOwner&) const = default;
};

}  // namespace folionix::ui
