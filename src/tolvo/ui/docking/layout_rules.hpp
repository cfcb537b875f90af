#pragma once

#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/docking/dock_state.hpp"

#include <fmt/format.h>

#include <expected>
#include <string_view>
#include <variant>

// The main window's own rules over the docking model: its default layout, the policy that keeps
// the document view in place, the check that a stored or changed state is acceptable, and the
// only operations through which the window's docking state changes. Each operation works on a
// copy and leaves the state exactly as it was when any step fails.
namespace folionix::tolvo_ui::docking {

// At most this many panels may wait hidden for their return.
inline constexpr std::size_t kMaxHidden = 3;

// The rules of the layout check beyond the model's own.
enum class LayoutRule : std::uint8_t {
    MissingDocumentView,
    DocumentViewFloats,
    DocumentViewShared,
    DocumentViewStacked,
    BadHiddenPanel,
    HiddenOverDocumentView,
};

// A refusal: the model's error or one of the rules above. Its text is shown in the status line
// or returned to the automation caller unchanged.
struct LayoutError {
    std::variant<DockError, LayoutRule> why;

    std::string_view to_string() const;
    bool operator==(const LayoutError&) const = default;
};

using LayoutResult = std::expected<void, LayoutError>;

// The document view can never be moved, floated or closed, and no panel joins its tab group;
// the other panels may do anything.
PanelCaps panel_caps(PanelId panel);

// The side panels' widths in the default layout, in points.
inline constexpr float kDefaultToolsWidth = 272;
inline constexpr float kDefaultInspectorWidth = 330;

// Tools 272 points wide on the left, the inspector 330 on the right, the document view between.
DockState default_layout();

LayoutResult check_layout(const DockState& state);

// Applies one change with the panel policy, keeping the hidden list up to date.
LayoutResult apply_change(DockState& state, const DockAction& action);

// Shows a panel where it was hidden from (or beside the document view), or hides it.
LayoutResult set_panel_visible(DockState& state, PanelId panel, bool visible);

// Whether the tools panel is, or would be restored, on the right.
bool tools_panel_side(const DockState& state);

// Docks the tools panel on the given side; a hidden tools panel stays hidden and returns there.
LayoutResult set_tools_panel_side(DockState& state, bool right);

}  // namespace folionix::tolvo_ui::docking

template <>
struct fmt::formatter<folionix::tolvo_ui::docking::LayoutError> : fmt::formatter<std::string_view> {
    auto format(const folionix::tolvo_ui::docking::LayoutError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.to_string(), ctx);
    }
};
