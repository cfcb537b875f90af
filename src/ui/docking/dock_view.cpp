#include "ui/docking/dock_view.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "tolvo/ui/docking/geometry.hpp"
#include "ui/docking/dock_view_support.hpp"
#include "ui/docking/resize_handle.hpp"
#include "ui/docking/stack_layout.hpp"
#include "ui/docking/tab_row_end.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/menu_lists.hpp"
#include "ui/widgets/panel_menu_row.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::docking {

namespace {

using namespace view_support;

constexpr std::size_t kMaxOwned = 32767;
// Tab labels get this much room on each side.
constexpr float kTabPadding = 12;
constexpr float kMinTabWidth = 40;
constexpr float kOverflowButton = 22;
constexpr float kOverflowMenuHeight = 360;
// A floating group's grip at the left end of its header.
constexpr float kGripWidth = 12;
// Splitters are easier to catch than they look and move by this much per arrow key.
constexpr float kSplitterGrab = 3;
constexpr float kSplitterStep = 8;

ImGuiID path_id(const DockView& view, const std::vector<bool>& path) {
    ImGuiID id = view.sub_id("splitter");
    for (bool second : path)
        id = ImHashData(&second, sizeof second, id);
    return ImHashData(&id, sizeof id, static_cast<ImGuiID>(path.size()));
}

constexpr float kLargestTab = 1e6f;

bool usable_rect(const Box& r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y) && r.width() > 0 && r.height() > 0 &&
           r.width() <= kLargestTab && r.height() <= kLargestTab;
}

// ---- labels ----

ImFont& tab_face(const DockStyle& style) {
    ImFont* face = theme::font(style.tab_font.family, style.tab_font.points);
    return face != nullptr ? *face : *ImGui::GetFont();
}

ImVec2 label_extent(const DockStyle& style, const std::string& text) {
    return tab_face(style).CalcTextSizeA(style.tab_font.points, FLT_MAX, 0, text.c_str());
}

StyledLabel tab_label_of(const DockView& view, PanelId panel, const std::string& title,
                         theme::Color colour) {
    return view.viewer->tab_label ? view.viewer->tab_label(panel, title, *view.style, colour)
                                  : plain_tab_label(panel, title, *view.style, colour);
}

StyledLabel menu_label_of(const DockView& view, const std::string& text) {
    const theme::Color colour = view.style->label;
    return view.viewer->menu_label ? view.viewer->menu_label(text, *view.style, colour)
                                   : plain_menu_label(text, *view.style, colour);
}

// The toolkit's face and text colour set to a docking menu entry's label while it lives.
class MenuLabelFace {
  public:
    MenuLabelFace(const DockStyle& style, const StyledLabel& label) {
        ImGui::PushFont(&tab_face(style));
        ImGui::PushStyleColor(ImGuiCol_Text,
                              ImGui::ColorConvertU32ToFloat4(colour(label.colour)));
    }
    ~MenuLabelFace() {
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
    MenuLabelFace(const MenuLabelFace&) = delete;
    MenuLabelFace& operator=(const MenuLabelFace&) = delete;
};

// A docking menu entry showing the host's label of `text`; `key` keeps its identity whatever
// the label reads.
bool dock_menu_item(const DockView& view, const std::string& text, const char* key) {
    const StyledLabel label = menu_label_of(view, text);
    const MenuLabelFace face(*view.style, label);
    return widgets::menu_item(fmt::format("{}##{}", label.text, key).c_str());
}

// A row of a docking menu listing panels, showing the host's label of the panel's title.
bool dock_panel_row(const DockView& view, PanelId panel) {
    const StyledLabel label = menu_label_of(view, view.viewer->title(panel));
    const MenuLabelFace face(*view.style, label);
    return widgets::callback_menu_row(
        {view.viewer->title, [&](std::string_view) { return label.text; }}, panel);
}

// ---- splits ----

float along_min(const model::SizeLimits& l, model::Axis axis) {
    return axis == model::Axis::Horizontal ? l.min_width : l.min_height;
}

float along_max(const model::SizeLimits& l, model::Axis axis) {
    return axis == model::Axis::Horizontal ? l.max_width : l.max_height;
}

void draw_split(DockView& view, const model::Split& split, const Box& box,
                std::vector<bool>& path) {
    const DockStyle& style = *view.style;
    const auto loose = model::split_rects(box, split.axis, split.size, style.splitter_width, 0);
    if (!loose || !split.first || !split.second)
        return;
    // Each side keeps the room its panels need and takes no more than it may use; when the split
    // is too small for both minimums, both give way in proportion.
    model::GroupMetrics metrics = style.metrics();
    metrics.caps = view.viewer->caps;
    model::SizeLimits a = model::group_limits(*split.first, view.viewer->limits, metrics);
    model::SizeLimits b = model::group_limits(*split.second, view.viewer->limits, metrics);
    // A collapsed group is its rail, neither more nor less.
    if (split.axis == model::Axis::Horizontal) {
        for (auto [node, limits] : {std::pair{split.first.get(), &a}, {split.second.get(), &b}}) {
            if (railed_group(view, *node))
                limits->min_width = limits->max_width = style.rail_width;
        }
    }
    const float available = loose->available;
    const ExtentRange range =
        extent_range(available, along_min(a, split.axis), along_max(a, split.axis),
                     along_min(b, split.axis), along_max(b, split.axis));
    const float low = range.low;
    const float high = range.high;
    const float first = std::clamp(loose->first_length, low, high);
    const auto rects = model::split_rects(
        box, split.axis, {model::SplitSize::Kind::FixedFirst, first}, style.splitter_width, 0);
    if (!rects)
        return;

    path.push_back(false);
    draw_tree(view, *split.first, rects->first, path);
    path.back() = true;
    draw_tree(view, *split.second, rects->second, path);
    path.pop_back();

    ResizeHandle handle;
    handle.rect = rects->splitter;
    handle.id = path_id(view, path);
    handle.label = style.resize_label;
    handle.vertical = split.axis == model::Axis::Vertical;
    handle.grab_margin = kSplitterGrab;
    handle.step = kSplitterStep;
    handle.range = std::array<float, 3>{first, low, high};
    handle.hover_colour = handle.drag_colour = handle.focus_colour = colour(style.splitter);
    const HandleResponse response = resize_handle(handle);
    own_interaction(view, handle.id);
    if (response.change == 0)
        return;
    // Also when the limits hold the separator where it is: the size asked for then brings a stored
    // size the limits no longer allow back inside them.
    const float wanted = std::clamp(first + response.change, low, high);
    const auto value = model::resized_split_size(first, available, split.size.kind,
                                                 split.size.value, wanted - first, 0);
    if (!value)
        return;
    DockAction action;
    action.kind = DockAction::Kind::ResizeSplit;
    action.path = path;
    action.size = {split.size.kind, *value};
    view.actions.push_back(std::move(action));
}

void draw_tab(DockView& view, PanelId panel, const Box& rect, bool active, const Box& owner,
              bool under_control = false);
void draw_body(DockView& view, PanelId shown, const Box& content);

// ---- stacks ----

// The right end of a stack entry's header opens and closes the entry.
constexpr float kCollapseToggle = 18;

// The handle under an open entry moves room between it and the next open entry below; the pair
// keeps its total weight, so every other entry keeps its height.
void stack_divider(DockView& view, const model::Stack& stack, const StackBoxes& boxes,
                   std::size_t index) {
    const DockStyle& style = *view.style;
    std::size_t partner = index + 1;
    while (partner < stack.entries.size() && !stack.entries[partner].open)
        ++partner;
    if (partner >= stack.entries.size() || !boxes.entries[index].band || boxes.total_weight <= 0)
        return;
    const auto& entry = stack.entries[index];
    const auto& below = stack.entries[partner];
    const model::SizeLimits entry_limits = view.viewer->limits ? view.viewer->limits(entry.panel)
                                                               : model::SizeLimits{};
    const model::SizeLimits below_limits = view.viewer->limits ? view.viewer->limits(below.panel)
                                                               : model::SizeLimits{};
    StackPair pair;
    pair.entry_weight = stack_weight(entry, style.min_extent);
    pair.partner_weight = stack_weight(below, style.min_extent);
    pair.entry_min = entry_limits.min_height;
    pair.entry_max = entry_limits.max_height;
    pair.partner_min = below_limits.min_height;
    pair.partner_max = below_limits.max_height;
    const float per_weight = boxes.room / boxes.total_weight;
    const ExtentRange range = pair_range(pair, per_weight, style.min_extent);

    ResizeHandle handle;
    handle.rect = *boxes.entries[index].band;
    handle.id = view.sub_id("stack-resize", std::span(&entry.panel, 1));
    handle.label = style.resize_label;
    handle.vertical = true;
    handle.grab_margin = kSplitterGrab;
    handle.step = kSplitterStep;
    handle.range = std::array<float, 3>{per_weight * pair.entry_weight, range.low, range.high};
    handle.hover_colour = handle.drag_colour = handle.focus_colour = colour(style.splitter);
    const HandleResponse response = resize_handle(handle);
    own_interaction(view, handle.id);
    const auto weights = resized_pair(pair, per_weight, style.min_extent, response.change);
    if (!weights)
        return;
    DockAction first = DockAction::of(DockAction::Kind::ResizeStack, entry.panel);
    first.height = static_cast<float>(weights->entry);
    DockAction second = DockAction::of(DockAction::Kind::ResizeStack, below.panel);
    second.height = static_cast<float>(weights->partner);
    view.actions.push_back(std::move(first));
    view.actions.push_back(std::move(second));
}

// A pressable area of the view, reported to the automation tree.
bool stack_button(DockView& view, const Box& box, ImGuiID id, const std::string& label,
                  std::optional<bool> selected, bool* hovered_out = nullptr) {
    bool hovered = false, held = false, pressed = false;
    const ImRect rect(top_left(box), bottom_right(box));
    if (box.width() > 0 && box.height() > 0 &&
        ImGui::ItemAdd(rect, id, nullptr, ImGuiItemFlags_Inputable)) {
        pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held,
                                        ImGuiButtonFlags_AllowItemOverlap);
        // The toggle is added after the header and lies on top of it: it takes the pointer.
        ImGui::SetItemAllowOverlap();
        record_widget(id, "Button", label, ImGui::IsItemFocused(), selected);
        pressed = pressed || widgets::driver_clicked(id);
    }
    own_interaction(view, id);
    if (hovered_out)
        *hovered_out = hovered;
    return pressed;
}

// An entry takes drops as a group of its own: its header is its tab strip and its one tab.
model::DropTarget stack_entry_target(const DockView& view, PanelId panel, const Box& header,
                                     const Box& body) {
    model::DropTarget target;
    target.rect = Box{header.min_x, header.min_y, header.max_x, std::max(header.max_y, body.max_y)};
    target.strip = header;
    if (usable_rect(header)) {
        target.tabs.push_back({panel, header});
        target.tabs_end = header.max_x;
    }
    target.panels = {panel};
    target.tabs_allowed = caps_of(view, panel).accepts_tabs;
    return target;
}

void draw_stack(DockView& view, const model::Stack& stack, const Box& box) {
    const DockStyle& style = *view.style;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const StackBoxes boxes = stack_boxes(stack, box, style.header_height, style.min_extent);
    for (std::size_t i = 0; i < stack.entries.size(); ++i) {
        const auto& entry = stack.entries[i];
        const Box& header = boxes.entries[i].header;
        const Box& body = boxes.entries[i].body;
        const std::string title = view.viewer->title(entry.panel);
        // The header is the entry's tab, shown active while the entry is open; its right end is
        // the collapse toggle, added after it so that the toggle takes the pointer there.
        const Box toggle{std::max(header.max_x - kCollapseToggle, header.min_x), header.min_y,
                         header.max_x, header.max_y};
        draw_tab(view, entry.panel, header, entry.open,
                 Box{header.min_x, header.min_y, header.max_x, std::max(header.max_y, body.max_y)},
                 true);
        bool toggle_hovered = false;
        if (stack_button(view, toggle, view.sub_id("collapse", std::span(&entry.panel, 1)),
                         title, entry.open, &toggle_hovered)) {
            // The header's own press came first in this frame; the toggle wins.
            if (!view.actions.empty() && view.actions.back().kind == DockAction::Kind::Activate &&
                view.actions.back().panel == entry.panel)
                view.actions.pop_back();
            DockAction action = DockAction::of(DockAction::Kind::SetStackOpen, entry.panel);
            action.open = !entry.open;
            view.actions.push_back(std::move(action));
        }
        if (toggle_hovered)
            painter->AddRectFilled(top_left(toggle), bottom_right(toggle), colour(style.hover));
        // Set in the tab font, like the header's label beside it.
        const char* glyph = entry.open ? "\u2212" : "+";
        const ImVec2 glyph_size = label_extent(style, glyph);
        painter->AddText(&tab_face(style), style.tab_font.points,
                         corner((toggle.min_x + toggle.max_x - glyph_size.x) / 2,
                                (toggle.min_y + toggle.max_y - glyph_size.y) / 2),
                         colour(style.label), glyph);
        if (entry.open)
            draw_body(view, entry.panel, body);
        painter->AddLine(corner(box.min_x, body.max_y), corner(box.max_x, body.max_y),
                         colour(style.separator), style.separator_width);
        view.targets.push_back(stack_entry_target(view, entry.panel, header, body));
    }
    // The handles come after every entry, so they win over the edges of the bodies they divide.
    for (std::size_t i = 0; i < stack.entries.size(); ++i) {
        if (stack.entries[i].open)
            stack_divider(view, stack, boxes, i);
    }
}

// ---- tab groups ----

struct TabContext {
    std::span<const PanelId> panels;
    std::size_t active = 0;
    Box group;
};

// The docking menus get the room around their rows that the program's other menus have; an
// open one is listed as a menu holding its rows. An open menu is closed by end_dock_menu.
bool begin_dock_menu(ImGuiID menu_id) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    const bool open = ImGui::BeginPopupEx(
        menu_id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    if (!open)
        return false;
    WidgetNode menu;
    menu.id = ImGui::GetCurrentWindow()->ID;
    menu.role = "Menu";
    widgets::registry().open_container(std::move(menu));
    return true;
}

void end_dock_menu() {
    widgets::registry().close_container();
    ImGui::EndPopup();
}

// The rows of "Move to group": every other panel whose group takes tabs, docked tree first.
std::vector<PanelId> move_targets(const DockView& view, PanelId panel) {
    std::vector<PanelId> rows;
    for (const std::vector<PanelId>& g : view.groups) {
        for (PanelId other : g) {
            if (other != panel && caps_of(view, other).accepts_tabs)
                rows.push_back(other);
        }
    }
    return rows;
}

void tab_menu(DockView& view, PanelId panel, const Box& owner, ImGuiID menu_id) {
    if (!begin_dock_menu(menu_id))
        return;
    // The host's own entries come first.
    if (view.viewer->context_items)
        view.viewer->context_items(panel);
    const model::PanelCaps caps = caps_of(view, panel);
    // Only what the panel allows is offered: a fixed panel's menu may hold nothing at all.
    if (caps.movable && caps.floatable &&
        dock_menu_item(view, view.style->float_label, "dock-float")) {
        const Box lifted = model::lifted_box(owner, view.screen);
        DockAction action = DockAction::of(DockAction::Kind::Float, panel);
        action.rect = {lifted.min_x, lifted.min_y, lifted.width(), lifted.height()};
        view.actions.push_back(std::move(action));
        ImGui::CloseCurrentPopup();
    }
    if (caps.movable) {
        // The submenu opens with the entry's face, which its rows share.
        const StyledLabel label = menu_label_of(view, view.style->move_label);
        const MenuLabelFace face(*view.style, label);
        if (widgets::begin_menu(fmt::format("{}##dock-move", label.text).c_str())) {
            for (const PanelId target : move_targets(view, panel)) {
                if (dock_panel_row(view, target)) {
                    view.actions.push_back(DockAction::move(
                        panel, target,
                        {model::Placement::Kind::Tab, std::nullopt, model::Zone::Center}));
                    ImGui::CloseCurrentPopup();
                }
            }
            widgets::end_menu();
        }
    }
    if (caps.closable && dock_menu_item(view, view.style->close_label, "dock-close")) {
        view.actions.push_back(DockAction::of(DockAction::Kind::Close, panel));
        ImGui::CloseCurrentPopup();
    }
    end_dock_menu();
}

// One tab: a group's tab or a stack entry's header. `owner` is the group's (or the entry's) whole
// rectangle, where a floated panel starts from. A tab drawn under another control (a stack
// header under its collapse toggle) lets the control added after it take the pointer.
void draw_tab(DockView& view, PanelId panel, const Box& rect, bool active, const Box& owner,
              bool under_control) {
    const DockStyle& style = *view.style;
    // A tab squeezed to nothing or given an absurd place is neither drawn nor pressable.
    if (!usable_rect(rect))
        return;
    const model::PanelCaps caps = caps_of(view, panel);
    const ImGuiID id = view.sub_id("tab", std::span(&panel, 1));
    const ImGuiID menu_id = view.sub_id("tab-menu", std::span(&panel, 1));
    const ImRect r(top_left(rect), bottom_right(rect));
    ImDrawList* painter = ImGui::GetWindowDrawList();

    if (widgets::driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    // Held while the pointer drags the tab elsewhere.
    ImGui::KeepAliveID(id);
    bool pressed = false, hovered = false, held = false;
    const std::string title = view.viewer->title(panel);
    if (ImGui::ItemAdd(r, id, nullptr, ImGuiItemFlags_Inputable)) {
        ImGuiButtonFlags flags = ImGuiButtonFlags_PressedOnClick;
        if (under_control)
            flags |= ImGuiButtonFlags_AllowItemOverlap;
        pressed = ImGui::ButtonBehavior(r, id, &hovered, &held, flags);
        if (under_control)
            ImGui::SetItemAllowOverlap();
        record_widget(id, "Tab", title, ImGui::IsItemFocused(), active);
        if (ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
            ImGui::OpenPopupEx(menu_id);
    }
    own_interaction(view, id);
    const bool clicked = widgets::driver_clicked(id);
    // Also for the tab in front: the click still gives its panel the focus.
    if (pressed || clicked) {
        view.actions.push_back(DockAction::of(DockAction::Kind::Activate, panel));
        view.focused_panel = panel;
    }
    if (pressed && !clicked && caps.movable) {
        if (auto drag = model::start_tab_drag(pointer(), rect, owner, panel))
            records()[view.id].drag = *drag;
    }

    // The tab's own painting stays inside it: a label wider than a shrunk tab is cut at its
    // edges, centred as it is at the width it asked for.
    painter->PushClipRect(r.Min, r.Max, true);
    painter->AddRectFilled(r.Min, r.Max,
                           colour(active || hovered || held ? style.splitter : style.header_bg));
    const StyledLabel label =
        tab_label_of(view, panel, title, active ? style.label : style.label_secondary);
    const ImVec2 text = label_extent(style, label.text);
    painter->AddText(&tab_face(style), style.tab_font.points,
                     corner((rect.min_x + rect.max_x - text.x) / 2,
                            (rect.min_y + rect.max_y - text.y) / 2),
                     colour(label.colour), label.text.c_str());
    if (ImGui::IsItemFocused() && !GImGui->NavDisableHighlight && rect.width() > 4 &&
        rect.height() > 4) {
        const float thickness = std::min(1.0f, (std::min(rect.width(), rect.height()) - 4) / 2);
        painter->AddRect(ImVec2(r.Min.x + 2, r.Min.y + 2), ImVec2(r.Max.x - 2, r.Max.y - 2),
                         colour(style.accent), 0, 0, thickness);
    }
    painter->PopClipRect();
    tab_menu(view, panel, owner, menu_id);
}

// The menu of a group's hidden tabs, one row each: at most 360 points high, scrolling beyond,
// and at least 64 by 64. A row clicked brings its panel forward.
void overflow_list(DockView& view, ImGuiID menu_id, std::span<const PanelId> panels,
                   const std::vector<std::size_t>& hidden) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(64, 64), ImVec2(FLT_MAX, kOverflowMenuHeight));
    if (!begin_dock_menu(menu_id))
        return;
    for (const PanelId panel : widgets::overflow_rows(panels, hidden)) {
        if (dock_panel_row(view, panel)) {
            view.actions.push_back(DockAction::of(DockAction::Kind::Activate, panel));
            view.focused_panel = panel;
            ImGui::CloseCurrentPopup();
        }
    }
    end_dock_menu();
}

void overflow_button(DockView& view, const TabContext& group,
                     const std::vector<std::size_t>& hidden, const Box& rect) {
    const ImGuiID id = view.sub_id("overflow", group.panels);
    const ImRect r(top_left(rect), bottom_right(rect));
    if (!ImGui::ItemAdd(r, id, nullptr, ImGuiItemFlags_Inputable))
        return;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(r, id, &hovered, &held);
    record_widget(id, "Button", std::string(view.style->panel_label), ImGui::IsItemFocused());
    own_interaction(view, id);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered || held)
        painter->AddRectFilled(r.Min, r.Max, colour(view.style->hover), 3);
    const std::string ellipsis = "\u2026";
    const ImVec2 mark = label_extent(*view.style, ellipsis);
    painter->AddText(&tab_face(*view.style), view.style->tab_font.points,
                     ImVec2(r.GetCenter().x - mark.x / 2, r.GetCenter().y - mark.y / 2),
                     colour(view.style->label), ellipsis.c_str());
    const ImGuiID menu_id = view.sub_id("overflow-menu", group.panels);
    if (pressed || widgets::driver_clicked(id))
        ImGui::OpenPopupEx(menu_id);
    overflow_list(view, menu_id, group.panels, hidden);
}

// Dragging a floating group by its grip (or the empty part of its header) moves the window,
// kept on the screen, every frame of the drag.
void header_drag(DockView& view, const TabContext& group, const Box& rect, ImGuiID id,
                 bool grip) {
    const ImRect r(top_left(rect), bottom_right(rect));
    ImGui::KeepAliveID(id);
    if (rect.width() <= 0 || rect.height() <= 0 ||
        !ImGui::ItemAdd(r, id, nullptr, grip ? ImGuiItemFlags_Inputable : ImGuiItemFlags_None))
        return;
    bool hovered = false, held = false;
    const bool pressed =
        ImGui::ButtonBehavior(r, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
    own_interaction(view, id);
    if (grip) {
        record_widget(id, "Button", view.style->move_label, ImGui::IsItemFocused());
        if (hovered || held)
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
        const float x = std::floor((rect.min_x + rect.max_x) / 2) + 0.5f;
        const float y = (rect.min_y + rect.max_y) / 2;
        ImGui::GetWindowDrawList()->AddLine(corner(x, y - 5), corner(x, y + 5),
                                            colour(view.style->separator),
                                            view.style->separator_width);
    }
    AreaRecords& rec = records()[view.id];
    const PanelId panel = group.panels.front();
    if (pressed) {
        rec.group_drag = model::GroupDrag{
            {group.group.min_x, group.group.min_y, group.group.width(), group.group.height()},
            panel};
    }
    if (held && rec.group_drag && rec.group_drag->panel == panel &&
        !key_pressed(ImGuiKey_Escape)) {
        const ImVec2 moved = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0);
        const model::Rect start = rec.group_drag->start;
        const Box wanted{start[0] + moved.x, start[1] + moved.y, start[0] + moved.x + start[2],
                         start[1] + moved.y + start[3]};
        const Box kept = model::clamp_rect(wanted, view.screen);
        if (moved.x != 0 || moved.y != 0) {
            DockAction action = DockAction::of(DockAction::Kind::MoveFloating, panel);
            action.rect = {kept.min_x, kept.min_y, kept.width(), kept.height()};
            view.actions.push_back(std::move(action));
        }
    }
}

// A panel's body (a group's active panel, an open stack entry) in its own child area, on the
// body colour; a press in it gives the panel the focus.
void draw_body(DockView& view, PanelId shown, const Box& content) {
    if (!usable_rect(content))
        return;
    ImGui::GetWindowDrawList()->AddRectFilled(top_left(content), bottom_right(content),
                                              colour(view.style->panel_bg));
    ImGui::SetCursorScreenPos(top_left(content));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    const std::string child = fmt::format("##dock-panel-{}", static_cast<int>(shown));
    widgets::begin_child(child.c_str(), ImVec2(content.width(), content.height()), false,
                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
        ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        view.focused_panel = shown;
    if (view.viewer->content)
        view.viewer->content(shown, content);
    widgets::end_child();
    ImGui::PopStyleColor();
}

}  // namespace

StyledLabel plain_tab_label(PanelId, const std::string& title, const DockStyle&,
                            theme::Color colour) {
    return {title, colour};
}

StyledLabel plain_menu_label(const std::string& text, const DockStyle&, theme::Color colour) {
    return {text, colour};
}

std::unordered_map<ImGuiID, view_support::AreaRecords>& view_support::records() {
    static std::unordered_map<ImGuiID, AreaRecords> all;
    return all;
}

ImGuiID DockView::sub_id(const char* salt) const {
    return ImHashStr(salt, 0, id);
}

ImGuiID DockView::sub_id(const char* salt, std::span<const PanelId> panels) const {
    const ImGuiID base = sub_id(salt);
    return panels.empty() ? base : ImHashData(panels.data(), panels.size_bytes(), base);
}

void own_interaction(DockView& view, ImGuiID id) {
    if (view.owned.size() >= kMaxOwned)
        return;
    if (std::find(view.owned.begin(), view.owned.end(), id) == view.owned.end())
        view.owned.push_back(id);
}

ImGuiID dock_area_id() {
    return ImHashStr("folionix-docking");
}

void draw_tree(DockView& view, const model::Node& node, const Box& box, std::vector<bool>& path) {
    // A node squeezed to nothing (or given a broken rectangle) shows nothing and offers nothing
    // to press: its headers would otherwise claim the pointer on a line of no height.
    if (!usable_rect(box))
        return;
    if (const auto* split = std::get_if<model::Split>(&node.value)) {
        draw_split(view, *split, box, path);
    } else if (const auto* tabs = std::get_if<model::Tabs>(&node.value)) {
        if (railed_group(view, node))
            draw_rail(view, tabs->panels, box);
        else
            draw_group(view, tabs->panels, static_cast<std::size_t>(tabs->active), box, false);
    } else {
        draw_stack(view, std::get<model::Stack>(node.value), box);
    }
}

void draw_group(DockView& view, std::span<const PanelId> panels, std::size_t active, const Box& box,
                bool floating) {
    const DockStyle& style = *view.style;
    if (active >= panels.size())
        return;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(top_left(box), bottom_right(box), colour(style.panel_bg));
    const PanelId shown = panels[active];
    model::DropTarget target;
    target.rect = box;
    target.panels.assign(panels.begin(), panels.end());
    target.side_splits = !floating;

    // A lone panel that can't be moved, floated, closed or joined has nothing for a header to
    // offer: its body takes the whole group, named for automation by its title.
    if (model::headerless_group(panels, view.viewer->caps)) {
        target.strip = Box{box.min_x, box.min_y, box.max_x, box.min_y};
        target.tabs_allowed = false;
        WidgetNode node;
        node.id = view.sub_id("body", panels);
        node.role = "Group";
        node.label = view.viewer->title(shown);
        node.bounds = WidgetRect{box.min_x, box.min_y, box.max_x, box.max_y};
        widgets::registry().add(std::move(node));
        draw_body(view, shown, box);
        view.targets.push_back(std::move(target));
        return;
    }

    const TabContext group{panels, active, box};
    const Box strip{box.min_x, box.min_y, box.max_x,
                    std::min(box.min_y + style.header_height, box.max_y)};
    painter->AddRectFilled(top_left(strip), bottom_right(strip), colour(style.header_bg));
    painter->AddLine(corner(strip.min_x, strip.max_y - style.separator_width / 2),
                     corner(strip.max_x, strip.max_y - style.separator_width / 2),
                     colour(style.separator), style.separator_width);
    target.tabs_allowed = std::all_of(panels.begin(), panels.end(),
                                      [&](PanelId p) { return caps_of(view, p).accepts_tabs; });

    float strip_start = strip.min_x;
    if (floating) {
        const Box grip{strip.min_x, strip.min_y, std::min(strip.min_x + kGripWidth, strip.max_x),
                       strip.max_y};
        header_drag(view, group, grip, view.sub_id("grip", panels), true);
        strip_start = grip.max_x;
    }
    // Tabs dropped on the grip don't join the strip: it begins where the tabs do.
    target.strip = Box{strip_start, strip.min_y, strip.max_x, strip.max_y};

    // The host's own controls take the right end of the header, never more than the strip.
    float actions = 0;
    if (view.viewer->header_actions_width) {
        const float wanted = view.viewer->header_actions_width(panels, shown, floating);
        actions = std::min(strip.max_x - strip_start,
                           std::isfinite(wanted) ? std::max(0.0f, wanted) : 0.0f);
    }
    if (actions > 0 && view.viewer->header_actions) {
        const Box area{strip.max_x - actions, strip.min_y, strip.max_x, strip.max_y};
        ImGui::SetCursorScreenPos(top_left(area));
        const std::string child =
            fmt::format("##dock-header-{}", static_cast<int>(shown));
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        widgets::begin_child(child.c_str(), ImVec2(area.width(), area.height()), false,
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        view.viewer->header_actions(panels, shown, floating);
        widgets::end_child();
        ImGui::PopStyleColor();
    }

    std::vector<float> requests;
    for (PanelId panel : panels) {
        const StyledLabel label = tab_label_of(view, panel, view.viewer->title(panel), style.label);
        requests.push_back(label_extent(style, label.text).x + kTabPadding * 2);
    }
    const float room = std::max(0.0f, strip.max_x - strip_start - actions);
    const model::TabFit fit =
        model::fit_tabs(requests, active, room, kMinTabWidth, kOverflowButton);
    float x = strip_start;
    for (const auto& [index, width] : fit.shown) {
        const Box tab{x, strip.min_y, x + width, strip.max_y};
        draw_tab(view, panels[index], tab, index == active, box);
        if (usable_rect(tab))
            target.tabs.push_back({panels[index], tab});
        x += width;
    }
    std::vector<TabRect> tab_rects;
    for (const model::TabRecord& tab : target.tabs)
        tab_rects.push_back({tab.rect.min_x, tab.rect.min_y, tab.rect.max_x, tab.rect.max_y});
    target.tabs_end = tab_row_end(tab_rects, strip.min_x, strip.max_x);
    if (!fit.overflow.empty() && fit.overflow_width > 0) {
        overflow_button(view, group, fit.overflow,
                        Box{x, strip.min_y, x + fit.overflow_width, strip.max_y});
        x += fit.overflow_width;
    }
    const float header_end = strip.max_x - actions;
    if (floating && header_end > x)
        header_drag(view, group, Box{x, strip.min_y, header_end, strip.max_y},
                    view.sub_id("header", panels), false);

    draw_body(view, shown, Box{box.min_x, strip.max_y, box.max_x, box.max_y});
    painter->AddRect(top_left(box), bottom_right(box), colour(style.separator), 0, 0,
                     style.separator_width);
    view.targets.push_back(std::move(target));
}

}  // namespace folionix::ui::docking
