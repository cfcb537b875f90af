#pragma once

// What each panel of the docking area shows, decided from the application state. The window
// draws what these functions name; nothing here draws.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace folionix::ui::dock {

// The panels of the docking area, by their one-byte id.
enum class Panel : std::uint8_t {
    DocumentArea = 0,
    Tools = 1,
    Inspector = 2,
};

// Every id but the document area's and the tools panel's is the inspector.
Panel panel_of(std::uint8_t id);

// The parts of the application state the decisions read.
struct DocumentTab {
    std::uint64_t document = 0;
    bool page_organiser = false;
};

struct Comparison {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool side_by_side = false;
};

struct DockState {
    std::optional<std::size_t> active_tab;
    std::vector<DocumentTab> tabs;
    std::optional<Comparison> comparison;
    bool combine_open = false;
    bool combine_selected = false;
};

// What the document area shows this frame.
struct DocumentAreaContent {
    enum class Kind : std::uint8_t {
        DocumentView,  // the active tab's document (`tab`)
        Comparison,    // the comparison's two halves, from tabs `tab` and `second_tab`
        Combine,       // the combine-files workspace
        Home,          // the welcome page
    };

    Kind kind = Kind::Home;
    std::size_t tab = 0;
    std::size_t second_tab = 0;

    bool operator==(const DocumentAreaContent&) const = default;
};

DocumentAreaContent document_area_content(const DockState& state);

// The tools panel's group for this frame: leaving a tab in page-organiser mode for one that is
// not moves the panel off "organize" to the remembered group (2 "edit", 3 "export",
// 4 "fill_sign", anything else none). Any other case keeps the current group.
std::optional<std::string_view> tools_panel_group(std::optional<std::string_view> current,
                                                  const DockState& state,
                                                  std::uint8_t remembered_group);

// The tools panel's frame: 1-point outline, square corners, content insets in points.
struct ToolsPanelInsets {
    float left = 14, right = 10, top = 12, bottom = 10;
};
inline constexpr ToolsPanelInsets kToolsPanelInsets{};
inline constexpr float kToolsPanelOutline = 1;

}  // namespace folionix::ui::dock
