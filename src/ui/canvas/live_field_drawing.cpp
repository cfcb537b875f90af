/*
 * Repaints current form values over a drawn page, covering what the page image shows there.
 * draw_live_field_values derives the zoom from the page's placement and hands each widget whose
 * field name and page are in the live set to paint_value. That lays down background and border
 * first, then the text, mark, dot or list rows on top. Widget rectangles are in screen units,
 * while font and row sizes come in page points and are scaled by the zoom.
 */
#include "ui/canvas/live_field_drawing.hpp"

#include <algorithm>
#include <cfloat>

#include "forms/appearance/text_appearance.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/field_editor_rules.hpp"
#include "ui/canvas/tools/live_field_paint.hpp"
#include "ui/canvas/tools/page_widgets.hpp"

namespace folionix::ui::canvas {

namespace {

using folionix::forms::Field;
using folionix::forms::FieldKind;

constexpr Rgba value_background{255, 255, 244, 255};
constexpr Rgba value_border{180, 180, 180, 255};
constexpr Rgba selected_row{153, 192, 220, 255};
constexpr Rgba ink{0, 0, 0, 255};

ImVec2 at(ScreenPoint p) { return {p.x, p.y}; }

// The fine clip cuts the glyphs at the edges of `r`, so a value longer than its widget doesn't run
// over the page around it.
void draw_text(ImDrawList* draw, float size, ImVec2 where, std::string_view text, float wrap,
               const ScreenRect& r) {
    const ImVec4 clip{r.min.x, r.min.y, r.max.x, r.max.y};
    draw->AddText(ImGui::GetFont(), size, where, im_colour(ink), text.data(),
                  text.data() + text.size(), wrap, &clip);
}

void paint_text(ImDrawList* draw, const Field& field, const ScreenRect& r, float zoom) {
    const std::string* value = first_value(field);
    if (value == nullptr) return;
    // Masking comes before measuring, so the fitted size and the alignment follow the characters
    // drawn and not the hidden value.
    const std::string shown =
        field.flags & folionix::forms::kFlagPassword ? masked_value(*value) : *value;
    ImFont* font = ImGui::GetFont();
    const FieldTextMeasure measure{
        [font](std::string_view t, float s) {
            return font->CalcTextSizeA(s, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
        },
        [font](std::string_view t, float s, float wrap) {
            return font->CalcTextSizeA(s, FLT_MAX, wrap, t.data(), t.data() + t.size()).y;
        }};
    std::optional<std::uint32_t> limit;
    // Clamped before narrowing: a limit of 2^32 + 5 would otherwise turn into 5.
    if (field.max_len) limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(*field.max_len, UINT32_MAX));
    // The font rule works in page points, so the screen rectangle is divided by the zoom: 300 wide
    // at zoom 1.5 is 200 points. The result is multiplied back below.
    const float points = field_editor_font_size(field.da, field.flags, limit, r.width() / zoom,
                                                r.height() / zoom, shown, measure);
    const float size = std::clamp(points * zoom, 3.0f, 64.0f);
    const bool multiline = field.kind == FieldKind::Text && (field.flags & folionix::forms::kFlagMultiline);
    // A wrap width of 0 means no wrapping to ImGui, so the floor of 1 keeps a very narrow
    // multiline field wrapping.
    const float wrap = multiline ? std::max(r.width() - 6 * zoom, 1.0f) : 0.0f;
    const float width =
        font->CalcTextSizeA(size, FLT_MAX, wrap, shown.data(), shown.data() + shown.size()).x;
    float x = r.min.x + 3;
    // Between 100 and 300, a text 80 wide starts at 160 when centred and at 217 when set right.
    // Wrapped text moves as one block by its widest line; its lines still start at the same x.
    if (field.quadding == 1) x = (r.min.x + r.max.x) / 2 - width / 2;
    else if (field.quadding == 2) x = r.max.x - 3 - width;
    draw_text(draw, size, {x, r.min.y + 1}, shown, wrap, r);
}

void paint_list(ImDrawList* draw, const Field& field, const folionix::forms::Widget& widget,
                const ScreenRect& r, float zoom) {
    const LiveListRows rows = live_list_rows(field, widget);
    const float size = std::clamp(static_cast<float>(rows.layout.font_size) * zoom, 6.0f, 64.0f);
    const float height = static_cast<float>(rows.layout.row_height) * zoom;
    float top = r.min.y + static_cast<float>(rows.layout.inset) * zoom;
    // Starting at rows.first keeps the subtraction from wrapping below zero. With first 3 and
    // visible 4, options 3 to 6 are drawn.
    for (std::uint64_t i = rows.first; i < field.options.size() && i - rows.first < rows.visible;
         ++i, top += height) {
        // Written as a negation so that a NaN height stops the loop too. A row that would cross
        // the bottom edge is left out whole.
        if (!(height > 0) || top + height > r.max.y) break;
        // `selected` is indexed by the option's place in the field, not by the row on screen, so
        // it needs an entry for each option reached here.
        if (rows.selected[i]) {
            draw->AddRectFilled({r.min.x + 1, top}, {r.max.x - 1, top + height},
                                im_colour(selected_row));
        }
        draw_text(draw, size, {r.min.x + 3, top + 0.15f * size}, field.options[i].shown(), 0, r);
    }
}

void paint_value(ImDrawList* draw, const Field& field, const folionix::forms::Widget& widget,
                 const ScreenRect& r, float zoom) {
    // Returning before the background is painted keeps the image of these kinds visible.
    if (field.kind == FieldKind::PushButton || field.kind == FieldKind::Signature) return;
    draw->AddRectFilled(at(r.min), at(r.max), im_colour(value_background), 1);
    const ScreenRect border = grown_by(r, -0.5f);
    draw->AddRect(at(border.min), at(border.max), im_colour(value_border), 1, 0, 1);
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Combo: paint_text(draw, field, r, zoom); break;
    case FieldKind::CheckBox:
        if (shows_check_mark(field)) {
            const std::string_view mark = "\u2714";
            // A box 20 high gets a mark of 15; one 60 high would get 45 and is held at 32.
            const float size = std::clamp(r.height() * 0.75f, 8.0f, 32.0f);
            const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, mark.data(),
                                                                  mark.data() + mark.size());
            const ScreenPoint c = r.centre();
            draw_text(draw, size, {c.x - extent.x / 2, c.y - extent.y / 2}, mark, 0, r);
        }
        break;
    case FieldKind::Radio:
        if (shows_radio_dot(field, widget)) {
            const float radius = std::clamp(std::min(r.width(), r.height()) * 0.25f, 2.0f, 16.0f);
            draw->AddCircleFilled(at(r.centre()), radius, im_colour(ink), 24);
        }
        break;
    case FieldKind::List: paint_list(draw, field, widget, r, zoom); break;
    default: break;
    }
}

}  // namespace

void draw_live_field_values(ImDrawList* draw, const LivePaintSet& live,
                            std::span<const Field> fields, const DrawnPage& drawn) {
    if (draw == nullptr || live.empty()) return;
    // A page 900 wide on screen that shows 600 points has zoom 1.5. The floor of 1 prevents a
    // division by zero.
    const float zoom = drawn.placement.screen.width() / std::max(drawn.placement.shown_width, 1.0f);
    for (const PageWidget& w : widgets_on_page(fields, drawn, false)) {
        // The key is field and page, so one entry repaints all the listed widgets of that field on
        // the page, such as each button of a radio group.
        if (!live.contains({w.field->name, drawn.page})) continue;
        paint_value(draw, *w.field, w.field->widgets[w.widget], w.screen, zoom);
    }
}

}  // namespace folionix::ui::canvas
