#include "ui/widgets/form_controls.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "ui/widgets/check_look.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {
namespace {

WidgetNode control_node(ImGuiID id, const char* role, std::string_view name) {
    WidgetNode node;
    node.id = id;
    node.role = role;
    node.disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    node.clickable = node.focusable = true;
    if (!name.empty())
        node.label = std::string(name);
    return node;
}

// Records the item just drawn; text fields count as focused while they are being edited.
void record_control(WidgetNode node, bool text_entry = false) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    const bool focused = text_entry ? ImGui::IsItemActive() : ImGui::IsItemFocused();
    outline_drawn_frame(node.role);
    const std::uint64_t id = node.id;
    registry().add(std::move(node));
    if (focused)
        registry().set_focus(id);
}

void focus_if_requested(ImGuiID id) {
    if (registry().take_action(WidgetAction::Focus, id))
        ImGui::SetKeyboardFocusHere();
}

template <typename T>
bool choice_of(const char* label, T& field, T value) {
    const ImGuiID id = ImGui::GetID(label);
    focus_if_requested(id);
    // The palette's check look, as the plain radio buttons have it, so an option stays outlined
    // on the light theme's white panels.
    const bool pressed = themed_radio_drawing(label, field == value);
    WidgetNode node = control_node(id, "RadioButton", shown_label(label));
    node.toggled = field == value ? Toggled::True : Toggled::False;
    const bool disabled = node.disabled;
    record_control(std::move(node));
    const bool clicked = pressed || (registry().take_action(WidgetAction::Click, id) && !disabled);
    if (!clicked || field == value)
        return false;
    field = value;
    return true;
}

// Keeps the field's text within its limit after every edit, and its std::string in step with
// the toolkit's buffer.
struct LimitedText {
    std::string* text;
    std::size_t max_chars;
};

int limited_text_callback(ImGuiInputTextCallbackData* data) {
    auto* target = static_cast<LimitedText*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        target->text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = target->text->data();
    } else if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) {
        const std::string_view all(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::size_t keep = first_code_points(all, target->max_chars).size();
        if (keep < all.size())
            data->DeleteChars(static_cast<int>(keep), static_cast<int>(all.size() - keep));
    }
    return 0;
}

// The toolkit prints a slider's value centred in the track, over the grip, both in the text
// colour: where the grip lies under the number (at the middle of the range) the number cannot be
// read. The part of the number on the grip is printed again in the track's colour. The grip's
// place is the toolkit's own: 2 points in from the track, GrabMinSize wide for a real value.
void reprint_under_grab(float value, float min, float max, const char* format) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImRect track(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    constexpr float padding = 2;
    const float length = track.GetWidth() - padding * 2;
    const float grip = std::min(style.GrabMinSize, length);
    const float t = max > min ? std::clamp((value - min) / (max - min), 0.0f, 1.0f) : 0.0f;
    const float centre = track.Min.x + padding + grip / 2 + t * (length - grip);
    const ImRect grab(centre - grip / 2, track.Min.y + padding, centre + grip / 2,
                      track.Max.y - padding);
    char text[64];
    const char* end = text + ImFormatString(text, sizeof text, format, value);
    ImVec4 ink = style.Colors[ImGuiCol_FrameBg];
    ink.w = 1;
    ImGui::PushClipRect(grab.Min, grab.Max, true);
    ImGui::PushStyleColor(ImGuiCol_Text, ink);
    ImGui::RenderTextClipped(track.Min, track.Max, text, end, nullptr, ImVec2(0.5f, 0.5f));
    ImGui::PopStyleColor();
    ImGui::PopClipRect();
}

}  // namespace

std::string_view first_code_points(std::string_view text, std::size_t max_chars) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < max_chars; ++count) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + length > text.size())
            break;
        at += length;
    }
    return text.substr(0, at);
}

bool choice_value(const char* label, std::uint8_t& field, std::uint8_t value) {
    return choice_of(label, field, value);
}

bool choice_value(const char* label, std::uint64_t& field, std::uint64_t value) {
    return choice_of(label, field, value);
}

bool choice_list5(std::uint8_t& field, const std::array<ChoiceItem, 5>& items) {
    bool changed = false;
    for (const ChoiceItem& item : items) {
        if (item.value == choice_list_end)
            break;
        const std::string shown = std::string(item.label);
        if (selectable(shown.c_str(), item.value == field) && item.value != field) {
            field = item.value;
            changed = true;
        }
    }
    return changed;
}

bool begin_combo(const char* id_text, std::string_view name, std::string_view preview,
                 float width) {
    const ImGuiID id = ImGui::GetID(id_text);
    // The toolkit keeps a drop-down's open state as a popup derived from the widget's id.
    if (registry().take_action(WidgetAction::Click, id)) {
        ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, id));
    }
    focus_if_requested(id);
    if (width > 0)
        ImGui::SetNextItemWidth(width);
    const std::string shown(preview);
    const bool open = ImGui::BeginCombo(id_text, shown.c_str());
    WidgetNode node = control_node(id, "ComboBox", name);
    node.value = shown;
    node.toggled = open ? Toggled::True : Toggled::False;
    if (!open) {
        record_control(std::move(node));
        return false;
    }
    // The entries belong to the drop-down: its node holds them while the list is open, but not
    // in the frame it opens in, where the toolkit measures the list unseen before placing it:
    // a pointer sent where they are laid out then would miss them.
    node.bounds = opener_bounds();
    registry().open_container(std::move(node), !ImGui::GetCurrentWindow()->Hidden);
    return true;
}

void end_combo() {
    registry().close_container();
    ImGui::EndCombo();
}

void type_on_click() {
    const ImGuiIO& io = ImGui::GetIO();
    const float still = io.MouseDragThreshold * io.MouseDragThreshold;
    if (ImGui::IsItemDeactivated() && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] < still &&
        ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())) {
        ImGui::SetKeyboardFocusHere(-1);
    }
}

bool drag_float(const char* id_text, std::string_view name, float& value, float speed, float min,
                float max, const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed =
        ImGui::DragFloat(id_text, &value, speed, min, max, format, ImGuiSliderFlags_AlwaysClamp);
    type_on_click();
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::format("{}", value);
    record_control(std::move(node));
    return changed;
}

bool slider_float(const char* id_text, std::string_view name, float& value, float min, float max,
                  const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed =
        ImGui::SliderFloat(id_text, &value, min, max, format, ImGuiSliderFlags_AlwaysClamp);
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::format("{}", value);
    record_control(std::move(node));
    return changed;
}

std::string slider_format(std::string_view number, std::string_view suffix) {
    std::string format(number);
    for (const char c : suffix) {
        format += c;
        if (c == '%') format += '%';
    }
    return format;
}

float snap_to_step(float value, float min, float max, float step) {
    if (!std::isfinite(value)) return min;
    if (!(step > 0)) return std::clamp(value, min, max);
    const float steps = std::floor((value - min) / step + 0.5f);
    return std::clamp(min + steps * step, min, max);
}

bool stepped_slider(const char* id_text, std::string_view name, float& value, float min, float max,
                    float step, const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed =
        ImGui::SliderFloat(id_text, &value, min, max, format, ImGuiSliderFlags_AlwaysClamp);
    if (!ImGui::TempInputIsActive(id)) reprint_under_grab(value, min, max, format);
    if (changed) value = snap_to_step(value, min, max, step);
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::format("{:g}", value);
    // Counted as focused while active: Ctrl and a click turn it into a field typed into.
    record_control(std::move(node), true);
    return changed;
}

bool drag_double(const char* id_text, std::string_view name, double& value, float speed,
                 const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed =
        ImGui::DragScalar(id_text, ImGuiDataType_Double, &value, speed, nullptr, nullptr, format);
    type_on_click();
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::format("{}", value);
    record_control(std::move(node));
    return changed;
}

bool drag_double(const char* id_text, std::string_view name, double& value, float speed,
                 double min, double max, const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed = ImGui::DragScalar(id_text, ImGuiDataType_Double, &value, speed, &min,
                                           &max, format, ImGuiSliderFlags_AlwaysClamp);
    type_on_click();
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::format("{}", value);
    record_control(std::move(node));
    return changed;
}

bool drag_u64(const char* id_text, std::string_view name, std::uint64_t& value, std::uint64_t min,
              std::uint64_t max, float speed, const char* format) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    const bool changed = ImGui::DragScalar(id_text, ImGuiDataType_U64, &value, speed, &min, &max,
                                           format, ImGuiSliderFlags_AlwaysClamp);
    type_on_click();
    WidgetNode node = control_node(id, "Slider", name);
    node.value = fmt::to_string(value);
    record_control(std::move(node));
    return changed;
}

bool colour_button(const char* id_text, std::string_view name, std::array<std::uint8_t, 3>& rgb) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    float colour[3] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
    const bool changed = ImGui::ColorEdit3(
        id_text, colour, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel);
    WidgetNode node = control_node(id, "ColorButton", name);
    node.value = fmt::format("#{:02x}{:02x}{:02x}", rgb[0], rgb[1], rgb[2]);
    record_control(std::move(node));
    if (!changed)
        return false;
    std::array<std::uint8_t, 3> picked{};
    for (std::size_t i = 0; i < 3; ++i) {
        picked[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
    }
    if (picked == rgb)
        return false;
    rgb = picked;
    return true;
}

bool colour_button(const char* id, std::string_view name, std::array<double, 3>& colour) {
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i)
        rgb[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0, 1.0) * 255));
    if (!colour_button(id, name, rgb))
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        colour[i] = rgb[i] / 255.0;
    return true;
}

namespace {

// The themed one-line field; `max_chars` absent: the text grows as long as it is typed or pasted.
bool themed_text_field(const char* id_text, std::string_view name, std::string& text,
                       std::optional<std::size_t> max_chars, float width, const char* hint) {
    const ImGuiID id = ImGui::GetID(id_text);
    focus_if_requested(id);
    // A stored text may already be longer than the field allows: it is shown cut, as typed.
    if (max_chars) {
        if (const std::size_t keep = first_code_points(text, *max_chars).size(); keep < text.size())
            text.resize(keep);
    }
    if (width > 0)
        ImGui::SetNextItemWidth(width);
    LimitedText limits{&text, max_chars.value_or(0)};
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_CallbackResize | (max_chars ? ImGuiInputTextFlags_CallbackEdit : 0);
    // The toolkit fills a text field with one colour in every state, the panel's own white in
    // the light theme: the theme's hover fill and the focused field's accent outline are added
    // here, unless a page's own outlines are in force.
    const bool themed = !frame_outlines().has_value();
    const bool typing = themed && GImGui->ActiveId == id;
    const bool hovered = themed && !typing && GImGui->HoveredIdPreviousFrame == id;
    const theme::Palette palette = theme::palette();
    if (hovered) ImGui::PushStyleColor(ImGuiCol_FrameBg, theme::packed(palette.hover_bg));
    const bool changed =
        ImGui::InputTextWithHint(id_text, hint != nullptr ? hint : "", text.data(),
                                 text.capacity() + 1, flags, limited_text_callback, &limits);
    if (hovered) ImGui::PopStyleColor();
    if (themed && ImGui::IsItemActive()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f),
                                            ImVec2(max.x - 0.5f, max.y - 0.5f),
                                            theme::packed(palette.accent),
                                            ImGui::GetStyle().FrameRounding, 0, 1);
    }
    WidgetNode node = control_node(id, "TextInput", name);
    node.value = text;
    record_control(std::move(node), true);
    return changed;
}

}  // namespace

bool limited_text_field(const char* id, std::string_view name, std::string& text,
                        std::size_t max_chars, float width, const char* hint) {
    return themed_text_field(id, name, text, max_chars, width, hint);
}

bool text_field(const char* id, std::string_view name, std::string& text, float width,
                const char* hint) {
    return themed_text_field(id, name, text, std::nullopt, width, hint);
}

}  // namespace folionix::ui::widgets
