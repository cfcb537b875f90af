#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The toolkit keeps no description of what it drew, so our widget wrappers record one node per
// widget each frame. After the frame the recorded tree replaces the automation channel's snapshot,
// and drivers find widgets in it by id, label or role.
namespace folionix::ui {

enum class Toggled : std::uint8_t { False, True, Mixed };

struct WidgetRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const WidgetRect&) const = default;
};

struct WidgetNode {
    std::uint64_t id = 0;
    std::string role;  // "Button", "CheckBox", "TextInput", "Label", "MenuItem", "Tab", "Window"...
    bool disabled = false;
    bool clickable = false;
    bool focusable = false;
    std::optional<std::string> label;
    std::optional<std::string> value;
    std::optional<std::string> description;
    std::optional<WidgetRect> bounds;
    std::optional<Toggled> toggled;
    std::optional<bool> selected;
    std::vector<std::uint64_t> children;
};

// One frame's widgets: the root is the window itself.
struct WidgetTree {
    std::optional<std::uint64_t> root;
    std::optional<std::uint64_t> focus;
    std::unordered_map<std::uint64_t, WidgetNode> nodes;
};

// What a driver asked a widget to do, delivered in one frame.
enum class WidgetAction : std::uint8_t { Click, Focus };

// Records the tree while a frame is drawn. Containers (windows, child areas, menus) nest; every
// widget added becomes a child of the innermost open container.
class WidgetRegistry {
  public:
    // The window's own node: never listed, parent of the top-level containers.
    static constexpr std::uint64_t root_id = 0;

    // Starts a new tree and installs the actions that this frame's input delivered.
    void begin_frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {});
    // The finished tree; the registry is empty afterwards until the next begin_frame.
    WidgetTree end_frame();

    // Adds a node under the innermost open container. A second node with an id already recorded
    // this frame is ignored (the first drawing of an id wins), so ids stay unique in the tree.
    void add(WidgetNode node);
    // `drawn` is false for a container the toolkit lays out without showing it this frame (a
    // popup in the frame it opens, measured before it is placed): the container is listed but
    // nothing inside it, since those places are not where they will be drawn and a click there
    // would miss.
    void open_container(WidgetNode node, bool drawn = true);
    void close_container();
    // Only a widget in the tree can hold the focus.
    void set_focus(std::uint64_t id);

    // True once when a click was requested for this widget in this frame.
    bool take_action(WidgetAction action, std::uint64_t id);

  private:
    WidgetTree tree_;
    std::vector<std::uint64_t> open_;
    std::size_t undrawn_ = 0;  // open containers not drawn this frame, the innermost included
    std::vector<std::pair<WidgetAction, std::uint64_t>> actions_;
};

}  // namespace folionix::ui
