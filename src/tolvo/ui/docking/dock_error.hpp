#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string_view>

namespace folionix::tolvo_ui::docking {

// Why the docking model refuses a layout or a change; the texts are shown to users and returned
// to automation callers word for word.
enum class DockError : std::uint8_t {
    LimitExceeded,
    DuplicatePanel,
    MissingSource,
    MissingDestination,
    ActiveTabOutOfBounds,
    InvalidGeometry,
    UnsupportedPlacement,
    PanelNotAllowed,
};

std::string_view dock_error_text(DockError e);

}  // namespace folionix::tolvo_ui::docking

template <>
struct fmt::formatter<folionix::tolvo_ui::docking::DockError> : fmt::formatter<std::string_view> {
    auto format(folionix::tolvo_ui::docking::DockError e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(
            folionix::tolvo_ui::docking::dock_error_text(e), ctx);
    }
};
