/*
 * Draws a translated upper-case heading by placing its characters one by one, since their spacing
 * has to be added by hand. A first pass measures the width, which fixes the item's rectangle; a
 * second pass draws with the same advances, and the item is then recorded as a label for
 * automation.
 */
#include "ui/widgets/section_heading.hpp"

#include <cfloat>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/interface_labels.hpp"
#include "i18n/unicode_text.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

void section_heading(std::string_view english) {
    ImGui::Dummy(ImVec2(0, 10));
    const std::string shown = i18n::tr_upper(english);
    ImFont* font = theme::font(theme::FontFamily::Semibold, section_heading_points);
    if (font == nullptr)
        font = ImGui::GetFont();
    const float points = section_heading_points;
    // The toolkit has no letter spacing: the heading is laid out one character at a time.
    const std::u32string characters = i18n::decode_utf8(shown);
    float width = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Advances are given at the font's own size and scaled to the heading's: 12 at size 21
        // becomes 6 at 10.5. Spacing goes between characters only, so two advances of 6 and 7 make
        // 13.6.
        width +=
            font->GetCharAdvance(static_cast<ImWchar>(characters[i])) * points / font->FontSize;
        if (i + 1 < characters.size())
            width += section_heading_letter_spacing;
    }
    const float height = font->CalcTextSizeA(points, FLT_MAX, 0, "A").y;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 at = window->DC.CursorPos;
    const ImRect rect(at, ImVec2(at.x + width, at.y + height));
    const ImGuiID id = window->GetID(shown.c_str());
    // Space is reserved even when the item is clipped and `ItemAdd` returns false, so the layout
    // below does not shift. `at` was taken earlier because this call moves the cursor.
    ImGui::ItemSize(rect);
    if (ImGui::ItemAdd(rect, id)) {
        const ImU32 colour = theme::packed(frame::straight(theme::palette().text_muted));
        float x = at.x;
        for (const char32_t c : characters) {
            const std::string one = i18n::encode_utf8(std::u32string_view(&c, 1));
            window->DrawList->AddText(font, points, ImVec2(x, at.y), colour, one.c_str());
            x += font->GetCharAdvance(static_cast<ImWchar>(c)) * points / font->FontSize +
                 section_heading_letter_spacing;
        }
        WidgetNode node;
        node.id = id;
        node.role = "Label";
        node.label = shown;
        record_last_item(std::move(node), false);
    }
    ImGui::Dummy(ImVec2(0, 2));
}

}  // namespace folionix::ui::widgets
