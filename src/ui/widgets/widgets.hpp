#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/widgets/widget_registry.hpp"

// The widgets the interface draws, each a thin wrapper over the toolkit's own that also records
// the widget in this frame's registry (so the automation channel can list, click and focus it).
// Draw every interactive widget through these. Labels follow the toolkit's rule: the text before
// "##" is shown, the whole label makes the id, so "Open##toolbar" and "Open##menu" differ.
namespace folionix::ui::widgets {

// The registry of the frame being drawn (one per process, like the toolkit's context).
WidgetRegistry& registry();
// Inside a popup just begun: where the item that opened it (a drop-down's box, a menu's title)
// is drawn. The toolkit's last item is then the popup's own window.
WidgetRect opener_bounds();

bool button(const char* label, bool enabled = true);
bool small_button(const char* label);
// Check boxes and radio buttons take the palette's look (see check_look.hpp); `radius` gives
// them the corner radius of the control around them.
bool checkbox(const char* label, bool* checked, std::optional<std::uint8_t> radius = std::nullopt);
bool radio_button(const char* label, bool active,
                  std::optional<std::uint8_t> radius = std::nullopt);
// The toolkit's radio button in that same look, drawn only: the caller records it.
bool themed_radio_drawing(const char* label, bool active);
// `label_indent` > 0 draws the label that far into the row and centres it on the row's height,
// leaving room for an icon at the row's start. `role`: what the row is to assistive tools; a
// row that picks a tool rather than an item of a list says "Button". `on`: for a row that stands
// for something shown or hidden, that state, reported as the row's toggled state.
bool selectable(const char* label, bool selected = false, ImGuiSelectableFlags flags = 0,
                const ImVec2& size = ImVec2(0, 0), float label_indent = 0,
                std::string_view role = "ListItem", std::optional<bool> on = std::nullopt);
bool menu_item(const char* label, const char* shortcut = nullptr, bool selected = false,
               bool enabled = true);
// A menu item whose shown text was turned for drawing (a right-to-left name), listed with
// `spoken`, the text in reading order.
bool spoken_menu_item(const char* label, std::string_view spoken, const char* shortcut = nullptr,
                      bool selected = false, bool enabled = true);
// Single-line text field over a std::string; `hint` (already translated) shows while it is empty.
bool input_text(const char* label, std::string& text, ImGuiInputTextFlags flags = 0,
                const char* hint = nullptr);
// A text field whose text `mend` corrects as it is typed: the field itself shows the corrected
// text at once, not only the string it writes to. `id_text` keys it (its visible part, if any,
// is drawn beside it), `name` is what automation finds it by, `hint` shows while it is empty.
bool input_text_mended(const char* id_text, std::string_view name, std::string& text,
                       std::string (*mend)(std::string_view text), const char* hint = nullptr);
bool collapsing_header(const char* label, ImGuiTreeNodeFlags flags = 0);
// Plain text, listed with the role Label.
void label(std::string_view text);
// Text turned for drawing (a right-to-left name after bidi::as_drawn), listed with
// `logical`, the same text in reading order, so assistive tools read it as it was written.
void label(std::string_view drawn, std::string_view logical);
// Text wrapped at the window's edge, listed with the role Label.
void wrapped_label(std::string_view text);

// Containers: what is drawn between begin and end becomes their children. The end call must be
// made exactly when the toolkit's own rule says (end_window always; end_menu and end_popup only
// when begin returned true).
bool begin_window(const char* name, bool* open = nullptr, ImGuiWindowFlags flags = 0);
void end_window();
bool begin_child(const char* id, const ImVec2& size = ImVec2(0, 0), bool border = false,
                 ImGuiWindowFlags flags = 0);
void end_child();
bool begin_menu(const char* label, bool enabled = true);
void end_menu();
bool begin_popup_modal(const char* name, bool* open = nullptr, ImGuiWindowFlags flags = 0);
void end_popup();

// The shown part of a label: up to "##".
std::string_view shown_label(const char* label);

}  // namespace folionix::ui::widgets
