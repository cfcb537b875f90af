/*
 * Turns text and click areas into ImGui items that are also recorded for automation. Each item
 * helper works out its rectangle, moves the layout on with ItemSize, registers with ItemAdd and
 * then records a WidgetNode for that last item. When ItemAdd reports the item clipped, the helper
 * stops there: its space has been taken, but nothing is drawn or recorded. pressable paints
 * nothing itself; it hands its rectangle, click and hover state to the caller, which draws on top.
 */
#include "ui/window/home/home_parts.hpp"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "ui/frame/colour_mix.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widget_registry.hpp"

namespace folionix::ui::home {

ImU32 painted(theme::Color premultiplied) { return theme::packed(frame::straight(premultiplied)); }

void text_item(std::string_view text, theme::FontFamily family, float points, theme::Color colour,
               float wrap_width) {
    // Measuring and drawing use the same font, size and wrap width, so the reserved rectangle fits
    // the text. The end pointer is passed along because a string_view need not end in a null byte.
    ImFont* font = theme::font(family, points);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, wrap_width, begin, end);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect rect(at, ImVec2(at.x + size.x, at.y + size.y));
    const ImGuiID id = ImGui::GetID(begin, end);
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return;
    ImGui::GetWindowDrawList()->AddText(font, points, at, painted(colour), begin, end, wrap_width);
    WidgetNode node;
    node.id = id;
    node.role = "Label";
    node.label = std::string(text);
    widgets::record_last_item(std::move(node), false);
}

void heading_label(std::string_view text, theme::Color colour) {
    constexpr float points = 17;  // "semibold"
    ImFont* font = theme::font(theme::FontFamily::Semibold, points);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0, begin, end);
    const ImVec2 row = ImGui::GetCursorScreenPos();
    // Text 20 points high starts 5 points down in the 30 point row; text taller than 30 stretches
    // the row, so the offset never goes negative.
    const float height = std::max(heading_row_height, size.y);
    const ImVec2 at(row.x, row.y + (height - size.y) / 2);
    const ImRect text_rect(at, ImVec2(at.x + size.x, at.y + size.y));
    // The layout takes the whole row; the item is the text itself, centred on it.
    ImGui::ItemSize(ImRect(row, ImVec2(row.x + size.x, row.y + height)));
    const ImGuiID id = ImGui::GetID(begin, end);
    if (!ImGui::ItemAdd(text_rect, id)) return;
    ImGui::GetWindowDrawList()->AddText(font, points, at, painted(colour), begin, end);
    WidgetNode node;
    node.id = id;
    node.role = "Label";
    node.label = std::string(text);
    widgets::record_last_item(std::move(node), false);
}

std::optional<Pressable> pressable(std::string_view id_text, ImVec2 size, std::string name,
                                   bool overlap) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 at = window->DC.CursorPos;
    const ImRect rect(at, ImVec2(at.x + size.x, at.y + size.y));
    ImGui::ItemSize(rect);
    // The cursor has already moved past the area here, so a caller can return on an empty result
    // without upsetting the layout.
    if (!ImGui::ItemAdd(rect, id)) return std::nullopt;
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(
        rect, id, &hovered, &held, overlap ? ImGuiButtonFlags_AllowItemOverlap : 0);
    if (overlap) ImGui::SetItemAllowOverlap();
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::move(name);
    node.clickable = node.focusable = true;
    // This describes ImGui's last item, so it has to run before another item is submitted.
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return Pressable{rect, id, pressed || widgets::driver_clicked(id), hovered,
                     theme::interaction_animation(id, hovered, held)};
}

}  // namespace folionix::ui::home
