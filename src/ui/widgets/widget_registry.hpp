#pragma once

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
    void open_container(WidgetNode node);
    void close_container();
    void set_focus(std::uint64_t id) { tree_.focus = id; }

    // True once when a click was requested for this widget in this frame.
    bool take_action(WidgetAction action, std::uint64_t id);

  private:
    WidgetTree tree_;
    std::vector<std::uint64_t> open_;
    std::vector<std::pair<WidgetAction, std::uint64_t>> actions_;
};

}  // namespace folionix::ui
