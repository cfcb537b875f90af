#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The docking state of the main window, as far as it is stored and checked; the operations that
// change a layout come with the docking model of the interface.
namespace folionix::settings::docking {

enum class PanelId : std::uint8_t { Canvas, Tools, Inspector };
enum class Axis : std::uint8_t { Horizontal, Vertical };
enum class Zone : std::uint8_t { Center, Left, Right, Top, Bottom };

inline constexpr std::array<std::string_view, 3> kPanelNames = {"canvas", "tools", "inspector"};
inline constexpr std::array<std::string_view, 2> kAxisNames = {"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 5> kZoneNames = {"Center", "Left", "Right", "Top",
                                                               "Bottom"};
inline constexpr std::array<std::string_view, 3> kSizeNames = {"Ratio", "FixedFirst",
                                                               "FixedSecond"};
inline constexpr std::array<std::string_view, 2> kPlacementNames = {"Tab", "Split"};
inline constexpr std::array<std::string_view, 3> kNodeNames = {"Split", "Tabs", "Stack"};

struct SplitSize {
    enum class Kind : std::uint8_t { Ratio, FixedFirst, FixedSecond };
    Kind kind = Kind::Ratio;
    float value = 0;
    bool operator==(const SplitSize&) const = default;
};

using Rect = std::array<float, 4>;  // x, y, width, height in interface points

struct Placement {
    enum class Kind : std::uint8_t { Tab, Split };
    Kind kind = Kind::Tab;
    std::optional<PanelId> before;  // Tab
    Zone zone = Zone::Center;       // Split
    bool operator==(const Placement&) const = default;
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

struct Node {
    std::variant<Split, Tabs, Stack> value;
    Node clone() const;
    bool operator==(const Node& other) const;
};

struct Floating {
    std::vector<PanelId> panels;
    std::uint64_t active = 0;
    Rect rect{};
    bool operator==(const Floating&) const = default;
};

struct Location {
    std::optional<Rect> floating;
    std::optional<PanelId> anchor;
    Placement placement;
    std::optional<SplitSize> size;
    std::optional<std::pair<bool, std::optional<float>>> stack;
    std::vector<PanelId> sibling;
    bool operator==(const Location&) const = default;
};

struct Layout {
    NodePtr root;  // none for an empty layout
    std::vector<Floating> floating;

    Layout() = default;
    Layout(const Layout& other);
    Layout& operator=(const Layout& other);
    Layout(Layout&&) = default;
    Layout& operator=(Layout&&) = default;
    bool operator==(const Layout& other) const;

    // The panels it holds: first the tree's (depth first, first child first), then floating ones.
    std::vector<PanelId> panel_refs() const;
};

struct DockState {
    Layout layout;
    std::vector<std::pair<PanelId, Location>> hidden;
    bool operator==(const DockState&) const = default;
};

// Tools panel 272 points on the left, inspector 330 on the right, the document view between.
DockState default_layout();

// Why the docking model refuses a layout; texts from dock_error_text.
enum class DockError : std::uint8_t {
    LimitExceeded, DuplicatePanel, MissingSource, MissingDestination, ActiveTabOutOfBounds,
    InvalidGeometry, UnsupportedPlacement, PanelNotAllowed
};
std::string_view dock_error_text(DockError e);

// Structural limits: stored and automation-supplied layouts may be absurd.
inline constexpr std::size_t kMaxDepth = 64;
inline constexpr std::size_t kMaxNodes = 8192;
inline constexpr std::size_t kMaxPanels = 4096;
inline constexpr std::size_t kMaxFloating = 4096;
inline constexpr std::size_t kMaxHidden = 3;
inline constexpr double kMaxGeometry = 1'000'000;

std::optional<DockError> validate(const Layout& layout);

// Nothing when the state satisfies the application's layout rules, else the first rule's text.
std::optional<std::string> check_layout(const DockState& state);

}  // namespace folionix::settings::docking
