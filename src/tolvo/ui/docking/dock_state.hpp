#pragma once

#include "tolvo/ui/docking/dock_error.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The panel arrangement of a window: a tree of splits, tab groups and stacks, floating panel
// windows, and the hidden panels with the place each one returns to. Pure data plus the
// operations that change it; nothing here draws.
namespace folionix::tolvo_ui::docking {

// The model only compares panel identifiers; these are the main window's three panels.
enum class PanelId : std::uint8_t { Canvas, Tools, Inspector };
inline constexpr std::size_t kPanelCount = 3;

enum class Axis : std::uint8_t { Horizontal, Vertical };
enum class Zone : std::uint8_t { Center, Left, Right, Top, Bottom };

inline constexpr std::array<std::string_view, kPanelCount> kPanelNames = {"canvas", "tools",
                                                                          "inspector"};
inline constexpr std::array<std::string_view, 2> kAxisNames = {"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 5> kZoneNames = {"Center", "Left", "Right", "Top",
                                                               "Bottom"};
inline constexpr std::array<std::string_view, 3> kSizeNames = {"Ratio", "FixedFirst",
                                                               "FixedSecond"};
inline constexpr std::array<std::string_view, 2> kPlacementNames = {"Tab", "Split"};
inline constexpr std::array<std::string_view, 3> kNodeNames = {"Split", "Tabs", "Stack"};

// Structural limits: stored and automation-supplied layouts may be absurd.
inline constexpr std::size_t kMaxDepth = 64;
inline constexpr std::size_t kMaxNodes = 8192;
inline constexpr std::size_t kMaxPanels = 4096;
inline constexpr std::size_t kMaxFloating = 4096;
inline constexpr double kMaxGeometry = 1'000'000;

struct SplitSize {
    enum class Kind : std::uint8_t { Ratio, FixedFirst, FixedSecond };
    Kind kind = Kind::Ratio;
    float value = 0;
    bool operator==(const SplitSize&) const = default;  // NaN equals nothing
};

using Rect = std::array<float, 4>;  // x, y, width, height in interface points

struct Placement {
    enum class Kind : std::uint8_t { Tab, Split };
    Kind kind = Kind::Tab;
    std::optional<PanelId> before{};  // Tab: join the group before this panel, or at its end
    Zone zone = Zone::Center;       // Split: beside the group, or right after the target
    bool operator==(const Placement&) const = default;

    // A split to one side of the target's group, as opposed to joining the group.
    bool beside() const { return kind == Kind::Split && zone != Zone::Center; }
};

struct StackEntry {
    PanelId panel = PanelId::Canvas;
    bool open = true;
    std::optional<float> height;
    bool operator==(const StackEntry&) const = default;
};

struct Node;
using NodePtr = std::unique_ptr<Node>;

struct Split {
    Axis axis = Axis::Horizontal;
    SplitSize size;
    NodePtr first;
    NodePtr second;
};
struct Tabs {
    std::vector<PanelId> panels;
    std::uint64_t active = 0;
    bool operator==(const Tabs&) const = default;
};
struct Stack {
    std::vector<StackEntry> entries;
    bool operator==(const Stack&) const = default;
};

// Where a hidden panel goes back to.
struct Location {
    std::optional<Rect> floating{};
    std::optional<PanelId> anchor{};
    Placement placement;
    std::optional<SplitSize> size{};
    std::optional<std::pair<bool, std::optional<float>>> stack{};  // open flag, height
    std::vector<PanelId> sibling{};
    bool operator==(const Location&) const = default;
};

// Searches go depth first, a split's first child before its second, a group's panels in order;
// the first match wins. The operations recurse: callers validate the depth first.
struct Node {
    std::variant<Split, Tabs, Stack> value;

    Node clone() const;
    bool operator==(const Node& other) const;

    static Node horizontal_split(SplitSize size, Node first, Node second);
    static Node tabs(PanelId panel);

    // For a tab group its first panel, not the active one.
    std::optional<PanelId> first_panel() const;
    void collect_panels(std::vector<PanelId>& out) const;
    // Nothing when the panel is absent or sits in a tab group.
    StackEntry* find_stack_entry(PanelId panel);
    // Brings the panel's tab to the front, or expands its stack entry; false when absent.
    bool activate(PanelId panel);
    // Whether the first group that holds a also holds b.
    bool same_group(PanelId a, PanelId b) const;
    // False when the target is absent, and then nothing changes.
    bool insert_beside(const StackEntry& entry, PanelId target, const Placement& placement);
    std::optional<Location> location_of(PanelId panel) const;
    // Every tab group holding exactly this one panel becomes a stack of one open entry.
    void make_stack(PanelId panel);
    // Sizes the first split one of whose direct children is a tab group of exactly this panel.
    bool set_size_beside(PanelId panel, SplitSize size);
    // Replaces the first subtree whose panels are exactly `set` by a split with a new group
    // holding `panel` on the zone's side.
    bool split_group(PanelId panel, const std::vector<PanelId>& set, Zone zone, SplitSize size);
};

// Takes a panel out of a subtree and gives back its entry (from a tab group: open, no height).
// The subtree itself may vanish, which leaves `node` empty.
std::optional<StackEntry> remove_from(NodePtr& node, PanelId panel);

struct Floating {
    std::vector<PanelId> panels;
    std::uint64_t active = 0;
    Rect rect{};
    bool operator==(const Floating&) const = default;
};

struct DockAction;

// What a policy allows one panel.
struct PanelCaps {
    bool movable = true;
    bool floatable = true;
    bool closable = true;
    bool accepts_tabs = true;  // other panels may join its group
};
using PanelPolicy = std::function<PanelCaps(PanelId)>;

struct Layout {
    NodePtr root;  // none when no panel is docked
    std::vector<Floating> floating;

    Layout() = default;
    Layout(const Layout& other);
    Layout& operator=(const Layout& other);
    Layout(Layout&&) = default;
    Layout& operator=(Layout&&) = default;
    bool operator==(const Layout& other) const;

    // Tree first in tree order, then each floating window's panels. Walks without recursion and
    // silently leaves out what lies beyond the node, window and identifier limits.
    std::vector<PanelId> panel_refs() const;
    bool holds(PanelId panel) const;
    bool same_group(PanelId a, PanelId b) const;
    std::optional<StackEntry> remove_panel(PanelId panel);
    std::expected<void, DockError> insert_beside(const StackEntry& entry, PanelId target,
                                                 const Placement& placement);
    std::expected<void, DockError> validate() const;
    // Performs one action in place; on an error the layout may be partly changed.
    std::expected<void, DockError> apply(const DockAction& action);
    // Validates, checks the policy, applies to a copy and validates it; the layout changes only
    // when everything passed.
    std::expected<void, DockError> apply_checked(const DockAction& action);
    std::expected<void, DockError> apply_checked(const DockAction& action,
                                                 const PanelPolicy& policy);
    // Puts a hidden panel back at its location, on a copy that replaces the layout only when it
    // validates.
    std::expected<void, DockError> restore(PanelId panel, const Location& location);
};

struct DockState {
    Layout layout;
    std::vector<std::pair<PanelId, Location>> hidden;  // at most one entry per panel
    bool operator==(const DockState&) const = default;
};

// Zero of either sign, or a positive finite number.
bool zero_or_positive(float v);

// The validity rules of sizes, heights and floating rectangles.
bool valid_size(const SplitSize& size);
bool valid_height(const std::optional<float>& height);
bool valid_rect(const Rect& rect);

}  // namespace folionix::tolvo_ui::docking
