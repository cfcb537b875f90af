/*
 * Registers one fixed-size clickable item, describes it for automation, then paints its mark and
 * label and reports a click. The choice is not stored here: `selected` comes in from the caller,
 * and a true result leaves it to the caller to change its own state. One id ties together the
 * item, the automation record and the driver's click.
 */
#include "ui/widgets/radio_option.hpp"

#include <cfloat>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float mark_offset = 9;    // from the area's left edge to the mark's centre
constexpr float label_offset = 26;  // from the area's left edge to the label
constexpr float label_points = 14;

}  // namespace

bool radio_option(std::string_view id_text, const theme::Palette& palette, bool selected,
                  std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + radio_option_width, pos.y + radio_option_height));
    const std::optional<ClickableItem> item = add_clickable_item(id, rect);
    // Without an item nothing is recorded or painted, and a driver click for this id is not looked
    // up either.
    if (!item)
        return false;

    WidgetNode node;
    node.id = id;
    node.role = "RadioButton";
    node.disabled = item_disabled();
    node.clickable = node.focusable = true;
    node.toggled = selected ? Toggled::True : Toggled::False;
    node.label = std::string(text);
    // Copied out because `node` is moved away on the next line, while the hover and click tests
    // below still need the flag.
    const bool disabled = node.disabled;
    record_last_item(std::move(node), ImGui::IsItemFocused());

    ImDrawList* painter = window->DrawList;
    const float middle = (rect.Min.y + rect.Max.y) / 2;
    const ImVec2 centre(rect.Min.x + mark_offset, middle);
    if (selected) {
        painter->AddCircleFilled(centre, 8, theme::packed(palette.accent));
        painter->AddCircleFilled(centre, 3, IM_COL32_WHITE);
    } else {
        painter->AddCircle(centre, 7.5f, theme::packed(palette.text_secondary), 0, 1.5f);
    }
    ImFont* font = theme::font(theme::FontFamily::Proportional, label_points);
    if (font == nullptr)
        font = ImGui::GetFont();
    const ImVec2 size =
        font->CalcTextSizeA(label_points, FLT_MAX, 0, text.data(), text.data() + text.size());
    // The text is centred by its measured height: with the area's top at y = 100, `middle` is 113,
    // and a text 14 points high starts at 106.
    painter->AddText(font, label_points, ImVec2(rect.Min.x + label_offset, middle - size.y / 2),
                     theme::packed(palette.text), text.data(), text.data() + text.size());
    if (item->hovered && !disabled)
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // A disabled option reports neither kind of click. The driver is asked only when the item
    // itself was not pressed.
    return (item->pressed && !disabled) || (driver_clicked(id) && !disabled);
}

}  // namespace folionix::ui::widgets
