/*
 * Wraps ImGui's widgets so that what is drawn is also listed in a widget tree and can be worked by
 * a driver. A typical wrapper computes the widget's ID, passes on a waiting focus request, draws,
 * describes the result as a node, records it, and merges a driver's click into its return value.
 * The wrappers share one registry, whose begin_frame has to have run before them for anything to
 * be listed. Windows, child areas, menus and dialogs open a container that their matching end call
 * closes, and this nesting gives the tree its shape.
 */
#include "ui/widgets/widgets.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include <imgui_internal.h>

#include "ui/widgets/check_look.hpp"
#include "ui/widgets/frame_outline.hpp"

namespace folionix::ui::widgets {
namespace {

WidgetRegistry frame_registry;

bool disabled_here() {
    return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

WidgetNode describe(ImGuiID id, std::string_view role, std::string_view shown) {
    WidgetNode node;
    node.id = id;
    node.role = std::string(role);
    node.disabled = disabled_here();
    if (!shown.empty()) {
        node.label = std::string(shown);
    }
    return node;
}

// Records the item just drawn: its rectangle and whether it holds keyboard focus.
void record(WidgetNode node, bool text_entry = false) {
    // Works on ImGui's last item, so no other item may be submitted between the widget and this
    // call.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    // A text field counts as focused only while it is being edited; merely being the navigation
    // target is not enough.
    const bool focused = text_entry ? ImGui::IsItemActive() : ImGui::IsItemFocused();
    outline_drawn_frame(node.role);
    const std::uint64_t id = node.id;
    frame_registry.add(std::move(node));
    if (focused) {
        frame_registry.set_focus(id);
    }
}

// A focus request for the widget about to be drawn.
void focus_if_asked(ImGuiID id) {
    // SetKeyboardFocusHere aims at the next widget submitted, so this has to run before the draw
    // call, with the same ID the widget will use.
    if (frame_registry.take_action(WidgetAction::Focus, id)) {
        ImGui::SetKeyboardFocusHere();
    }
}

// Asking uses the request up, so a second call for the same request answers false.
bool clicked_by_driver(ImGuiID id) {
    return frame_registry.take_action(WidgetAction::Click, id);
}

// Has to be called while the new window is the current one, as its position and size become the
// node's bounds.
void open_container(ImGuiID id, const char* role, std::string_view shown) {
    WidgetNode node = describe(id, role, shown);
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    node.bounds = WidgetRect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    frame_registry.open_container(std::move(node));
}

// Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1.7 becomes 255.
// vector_of turns 128 into about 0.502, which comes back here as 128.
theme::Color colour_of(const ImVec4& v) {
    const auto byte = [](float f) {
        return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(v.x), byte(v.y), byte(v.z), byte(v.w)};
}

ImVec4 vector_of(theme::Color c) {
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Pushes the palette's adjustments for one check box or radio button; the toolkit has one
// outline for every state, so the disabled look is chosen by the current disabled flag.
class CheckLookScope {
public:
    explicit CheckLookScope(std::optional<std::uint8_t> radius) {
        const ImGuiStyle& style = ImGui::GetStyle();
        CheckLook look;
        look.fill = colour_of(style.Colors[ImGuiCol_FrameBg]);
        look.border_width = style.FrameBorderSize;
        look.border = colour_of(style.Colors[ImGuiCol_Border]);
        look.rounding = style.FrameRounding;
        look = themed_check_look(look, theme::palette(), radius, disabled_here());
        // Applied after the theme, so a toggle fill, when there is one, wins over the themed fill.
        if (const auto fill = toggle_fill())
            look.fill = *fill;
        ImGui::PushStyleColor(ImGuiCol_FrameBg, vector_of(look.fill));
        ImGui::PushStyleColor(ImGuiCol_Border, vector_of(look.border));
        ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, look.border_width);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    }
    ~CheckLookScope() {
        // The counts match the two style variables and three colours pushed above; a push added
        // there needs its pop here.
        ImGui::PopStyleVar(2);
        ImGui::PopStyleColor(3);
    }
    CheckLookScope(const CheckLookScope&) = delete;
    CheckLookScope& operator=(const CheckLookScope&) = delete;
};

}  // namespace

WidgetRegistry& registry() {
    return frame_registry;
}

// ImGui saves the parent's last item when a window begins. Straight after a menu has opened, that
// saved item is the menu's own entry, while the current last item belongs to the popup.
WidgetRect opener_bounds() {
    const ImRect r = GImGui->CurrentWindowStack.back().ParentLastItemDataBackup.Rect;
    return WidgetRect{r.Min.x, r.Min.y, r.Max.x, r.Max.y};
}

// "Save##file" shows "Save" and "##tip" shows nothing; without the marker, find gives npos and the
// whole label is kept.
std::string_view shown_label(const char* label) {
    std::string_view text(label);
    return text.substr(0, text.find("##"));
}

bool button(const char* label, bool enabled) {
    const ImGuiID id = ImGui::GetID(label);
    // Stays in force until after describe, which reads the disabled state from ImGui's current
    // flags.
    ImGui::BeginDisabled(!enabled);
    focus_if_asked(id);
    bool pressed = ImGui::Button(label);
    WidgetNode node = describe(id, "Button", shown_label(label));
    node.clickable = node.focusable = true;
    record(std::move(node));
    // The driver is asked first, so its request is used up even when the button is disabled or the
    // user pressed it as well.
    pressed = (clicked_by_driver(id) && enabled) || pressed;
    ImGui::EndDisabled();
    return pressed;
}

bool small_button(const char* label) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    bool pressed = ImGui::SmallButton(label);
    WidgetNode node = describe(id, "Button", shown_label(label));
    node.clickable = node.focusable = true;
    const bool disabled = node.disabled;
    record(std::move(node));
    return (clicked_by_driver(id) && !disabled) || pressed;
}

bool checkbox(const char* label, bool* checked, std::optional<std::uint8_t> radius) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    bool changed = false;
    {
        // The block ends the look before the node is recorded, so the pushed colours and border
        // touch the check box alone.
        const CheckLookScope look(radius);
        changed = ImGui::Checkbox(label, checked);
    }
    WidgetNode node = describe(id, "CheckBox", shown_label(label));
    node.clickable = node.focusable = true;
    const bool disabled = node.disabled;
    // A driver's click is looked at only if the user did not toggle the box in this frame;
    // applying both would flip it twice and leave it as it was. The flip is done by hand because
    // ImGui did not see this click.
    if (!changed && clicked_by_driver(id) && !disabled) {
        *checked = !*checked;
        changed = true;
    }
    node.toggled = *checked ? Toggled::True : Toggled::False;
    record(std::move(node));
    return changed;
}

bool radio_button(const char* label, bool active, std::optional<std::uint8_t> radius) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    bool pressed = false;
    {
        const CheckLookScope look(radius);
        pressed = ImGui::RadioButton(label, active);
    }
    WidgetNode node = describe(id, "RadioButton", shown_label(label));
    node.clickable = node.focusable = true;
    // This is the state passed in, not the result of this press: a newly chosen button is listed
    // as on once the caller passes `active`.
    node.toggled = active ? Toggled::True : Toggled::False;
    const bool disabled = node.disabled;
    record(std::move(node));
    return (clicked_by_driver(id) && !disabled) || pressed;
}

// Draws only: nothing is recorded and no driver request is taken.
bool themed_radio_drawing(const char* label, bool active) {
    const CheckLookScope look(std::nullopt);
    return ImGui::RadioButton(label, active);
}

bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags, const ImVec2& size,
                float label_indent, std::string_view role, std::optional<bool> on) {
    // An indented label is drawn here, after the row, so the row's highlight and hit area still
    // span the room left of it (where a caller paints an icon).
    const std::string hidden = label_indent > 0 ? "##" + std::string(label) : std::string();
    const char* drawn = label_indent > 0 ? hidden.c_str() : label;
    const ImGuiID id = ImGui::GetID(drawn);
    focus_if_asked(id);
    bool pressed = ImGui::Selectable(drawn, selected, flags, size);
    if (label_indent > 0) {
        const std::string_view text = shown_label(label);
        const ImVec2 min = ImGui::GetItemRectMin();
        // Centres the text by hand: a row from 10 to 34 has its middle at 22, and a 16-point font
        // starts at 14.
        const float middle = (min.y + ImGui::GetItemRectMax().y) / 2;
        ImGui::GetWindowDrawList()->AddText(
            ImVec2(min.x + label_indent, middle - ImGui::GetFontSize() / 2),
            ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    }
    // The name comes from `label`, because the hidden form begins with "##" and would give an
    // empty one.
    WidgetNode node = describe(id, role, shown_label(label));
    node.clickable = node.focusable = true;
    // A row that stands as one choice among several reports its state as radio buttons do.
    if (role == "RadioButton")
        node.toggled = selected ? Toggled::True : Toggled::False;
    else
        node.selected = selected;
    if (on) node.toggled = *on ? Toggled::True : Toggled::False;
    const bool disabled = node.disabled;
    record(std::move(node));
    return (clicked_by_driver(id) && !disabled) || pressed;
}

bool menu_item(const char* label, const char* shortcut, bool selected, bool enabled) {
    return spoken_menu_item(label, shown_label(label), shortcut, selected, enabled);
}

bool spoken_menu_item(const char* label, std::string_view spoken, const char* shortcut,
                      bool selected, bool enabled) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    bool pressed = ImGui::MenuItem(label, shortcut, selected, enabled);
    WidgetNode node = describe(id, "MenuItem", spoken);
    // ImGui applies `enabled` only inside MenuItem, so it has to be added to the surrounding
    // disabled state here.
    node.disabled = node.disabled || !enabled;
    node.clickable = node.focusable = true;
    if (shortcut != nullptr && *shortcut != '\0') {
        node.description = shortcut;
    }
    // An item that is not selected gets no toggled state, since nothing here tells an unticked
    // option from a plain command.
    if (selected) {
        node.toggled = Toggled::True;
    }
    const bool disabled = node.disabled;
    record(std::move(node));
    return (clicked_by_driver(id) && !disabled) || pressed;
}

namespace {

// What a text field shows: while it is being typed in, its own copy of the text, which the
// bound string only follows on the next change.
std::string shown_text(ImGuiID id, const std::string& text) {
    const ImGuiInputTextState* state = ImGui::GetInputTextState(id);
    if (state == nullptr || state->TextW.Size == 0) return text;
    const ImWchar* begin = state->TextW.Data;
    const ImWchar* end = begin + state->CurLenW;
    // One byte more for the terminator that ImTextStrToUtf8 writes, cut off again by the resize:
    // "é" needs 2 bytes, gets 3 and ends with size 2.
    std::string shown(static_cast<std::size_t>(ImTextCountUtf8BytesFromStr(begin, end)) + 1, '\0');
    shown.resize(static_cast<std::size_t>(
        ImTextStrToUtf8(shown.data(), static_cast<int>(shown.size()), begin, end)));
    return shown;
}

}  // namespace

bool input_text(const char* label, std::string& text, ImGuiInputTextFlags flags,
                const char* hint) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    flags |= ImGuiInputTextFlags_CallbackResize;
    // On a resize event the string takes the new length, and ImGui is handed its address again
    // because growing may have moved the characters.
    auto grow = [](ImGuiInputTextCallbackData* data) {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            auto* target = static_cast<std::string*>(data->UserData);
            target->resize(static_cast<std::size_t>(data->BufTextLen));
            data->Buf = target->data();
        }
        return 0;
    };
    const bool changed =
        hint != nullptr
            ? ImGui::InputTextWithHint(label, hint, text.data(), text.capacity() + 1, flags, grow,
                                       &text)
            : ImGui::InputText(label, text.data(), text.capacity() + 1, flags, grow, &text);
    WidgetNode node = describe(id, "TextInput", shown_label(label));
    node.clickable = node.focusable = true;
    if ((flags & ImGuiInputTextFlags_Password) == 0) {
        node.value = shown_text(id, text);
    }
    record(std::move(node), true);
    return changed;
}

namespace {

// Passed to the callback by address from the caller's stack, which is enough because ImGui calls
// back only during the InputText call.
struct MendedText {
    std::string* target;
    std::string (*mend)(std::string_view);
};

int mended_text_callback(ImGuiInputTextCallbackData* data) {
    auto* mended = static_cast<MendedText*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        mended->target->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = mended->target->data();
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        // The field edits its own copy of the text: the correction goes into that copy.
        const std::string_view typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string fixed = mended->mend(typed);
        // Replacing everything also moves the cursor, so it is done only if the correction changed
        // something. `fixed` is a separate string, which matters because `typed` views the buffer
        // being emptied.
        if (fixed != typed) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, fixed.data(), fixed.data() + fixed.size());
        }
    }
    return 0;
}

}  // namespace

bool input_text_mended(const char* id_text, std::string_view name, std::string& text,
                       std::string (*mend)(std::string_view text), const char* hint) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_asked(id);
    MendedText mended{&text, mend};
    constexpr ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_CallbackResize | ImGuiInputTextFlags_CallbackEdit;
    const bool changed =
        hint != nullptr
            ? ImGui::InputTextWithHint(id_text, hint, text.data(), text.capacity() + 1, flags,
                                       mended_text_callback, &mended)
            : ImGui::InputText(id_text, text.data(), text.capacity() + 1, flags,
                               mended_text_callback, &mended);
    WidgetNode node = describe(id, "TextInput", name);
    node.clickable = node.focusable = true;
    node.value = shown_text(id, text);
    record(std::move(node), true);
    return changed;
}

bool collapsing_header(const char* label, ImGuiTreeNodeFlags flags) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_asked(id);
    // The driver's click is taken before drawing here: it flips the stored open state, which
    // CollapsingHeader then reads, so the header and its node show the result in this frame.
    if (clicked_by_driver(id)) {
        ImGui::GetStateStorage()->SetInt(id, ImGui::GetStateStorage()->GetInt(id, 0) ? 0 : 1);
    }
    const bool open = ImGui::CollapsingHeader(label, flags);
    WidgetNode node = describe(id, "Header", shown_label(label));
    node.clickable = node.focusable = true;
    node.toggled = open ? Toggled::True : Toggled::False;
    record(std::move(node));
    return open;
}

void label(std::string_view text) { label(text, text); }

void label(std::string_view drawn, std::string_view logical) {
    // An empty view may have no address, and the toolkit reads a null text as a C string.
    if (drawn.data() == nullptr) drawn = "";
    if (logical.data() == nullptr) logical = "";
    ImGui::TextUnformatted(drawn.data(), drawn.data() + drawn.size());
    // The ID is made from the logical text, so two labels with equal logical text in the same ID
    // scope share one ID and only the first is listed.
    const ImGuiID id = ImGui::GetID(logical.data(), logical.data() + logical.size());
    WidgetNode node = describe(id, "Label", logical);
    record(std::move(node));
}

void wrapped_label(std::string_view text) {
    if (text.data() == nullptr) text = "";
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    const ImGuiID id = ImGui::GetID(text.data(), text.data() + text.size());
    record(describe(id, "Label", text));
}

bool begin_window(const char* name, bool* open, ImGuiWindowFlags flags) {
    const bool visible = ImGui::Begin(name, open, flags);
    // Opened even when Begin answers false, so end_window has to be called in both cases.
    open_container(ImGui::GetCurrentWindow()->ID, "Window", shown_label(name));
    return visible;
}

void end_window() {
    frame_registry.close_container();
    ImGui::End();
}

bool begin_child(const char* id, const ImVec2& size, bool border, ImGuiWindowFlags flags) {
    const bool visible = ImGui::BeginChild(id, size, border, flags);
    open_container(ImGui::GetCurrentWindow()->ID, "Group", {});
    return visible;
}

void end_child() {
    frame_registry.close_container();
    ImGui::EndChild();
}

bool begin_menu(const char* label, bool enabled) {
    const ImGuiID id = ImGui::GetID(label);
    const bool open = ImGui::BeginMenu(label, enabled);
    WidgetNode node = describe(id, "Menu", shown_label(label));
    node.disabled = node.disabled || !enabled;
    node.clickable = node.focusable = true;
    node.toggled = open ? Toggled::True : Toggled::False;
    // An open menu becomes a container and needs end_menu; a closed one is added as a leaf, and
    // end_menu must then be left out, or it would close the surrounding container.
    if (open) {
        node.bounds = opener_bounds();
        frame_registry.open_container(std::move(node));
    } else {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
        frame_registry.add(std::move(node));
    }
    return open;
}

void end_menu() {
    frame_registry.close_container();
    ImGui::EndMenu();
}

bool begin_popup_modal(const char* name, bool* open, ImGuiWindowFlags flags) {
    // Nothing is opened for a popup that is not showing, so end_popup belongs only to a true
    // result.
    if (!ImGui::BeginPopupModal(name, open, flags)) {
        return false;
    }
    open_container(ImGui::GetCurrentWindow()->ID, "Dialog", shown_label(name));
    return true;
}

void end_popup() {
    frame_registry.close_container();
    ImGui::EndPopup();
}

}  // namespace folionix::ui::widgets
