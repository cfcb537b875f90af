#pragma once

#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo/ui/json_value.hpp"

#include <optional>
#include <vector>

namespace folionix::tolvo_ui::docking {

// One requested change of the panel layout. Which fields count depends on the kind; the others
// keep their defaults.
struct DockAction {
    enum class Kind : std::uint8_t {
        Move,          // panel, anchor, placement
        Float,         // panel, rect
        Close,         // panel
        Activate,      // panel
        Open,          // panel, optional anchor
        OpenAt,        // panel, anchor, placement
        MoveFloating,  // panel, rect
        ResizeSplit,   // path from the root (false: first child), size
        SetStackOpen,  // panel, open
        ResizeStack,   // panel, optional height
    };
    Kind kind = Kind::Close;
    PanelId panel = PanelId::Canvas;
    std::optional<PanelId> anchor{};
    Placement placement{};
    Rect rect{};
    std::vector<bool> path{};
    SplitSize size{};
    bool open = false;
    std::optional<float> height{};
    bool operator==(const DockAction&) const = default;

    // The common requests, spelt out.
    static DockAction move(PanelId panel, PanelId anchor, Placement placement);
    static DockAction open_at(PanelId panel, PanelId anchor, Placement placement);
    static DockAction of(Kind kind, PanelId panel);  // Close, Activate

    read::Json to_value() const;
    // Reads the value that stands under "action" of a request.
    static read::Result<DockAction> from_value(const read::Json& v);
};

inline constexpr std::array<std::string_view, 10> kDockActionNames = {
    "Move",   "Float",        "Close",       "Activate",     "Open",
    "OpenAt", "MoveFloating", "ResizeSplit", "SetStackOpen", "ResizeStack"};

}  // namespace folionix::tolvo_ui::docking
