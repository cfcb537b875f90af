#pragma once

#include "settings/docking_types.hpp"
#include "settings/json.hpp"
#include "settings/value_read.hpp"

#include <optional>
#include <vector>

namespace folionix::settings::docking {

// One requested change of the panel layout, on its way to the docking model.
struct DockAction {
    enum class Kind : std::uint8_t {
        Move, Float, Close, Activate, Open, OpenAt, MoveFloating, ResizeSplit, SetStackOpen,
        ResizeStack
    };
    Kind kind = Kind::Close;
    PanelId panel = PanelId::Canvas;
    std::optional<PanelId> anchor;  // required for Move and OpenAt
    Placement placement;
    Rect rect{};
    std::vector<bool> path;
    SplitSize size;
    bool open = false;
    std::optional<float> height;
    bool operator==(const DockAction&) const = default;

    Json to_value() const;
    // Reads the value that stands under "action" of a request.
    static read::Result<DockAction> from_value(const Json& v);
};

inline constexpr std::array<std::string_view, 10> kDockActionNames = {
    "Move", "Float", "Close", "Activate", "Open", "OpenAt", "MoveFloating", "ResizeSplit",
    "SetStackOpen", "ResizeStack"};

}  // namespace folionix::settings::docking
