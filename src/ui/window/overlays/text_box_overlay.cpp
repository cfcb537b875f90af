#include "ui/window/overlays/text_box_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "edit/objects/text_font.hpp"
#include "engine/commands/text_box_refusal.hpp"
#include "engine/session/page_objects.hpp"
#include "fonts/text_width.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/page_tool_lists.hpp"
#include "ui/canvas/page_tools_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/text_box_face.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/text/field_display.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/notice_card.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr ImU32 text_box_outline = IM_COL32(0x14, 0x73, 0xe6, 255);
constexpr ImU32 text_box_warning = IM_COL32(215, 55, 63, 255);
constexpr float text_box_least_field = 60;
// Narrower boxes still give a warning a readable line.
constexpr float text_box_least_warning = 160;

// A refusal as it is shown beside the box that keeps the typing.
std::string text_box_refusal_message(const std::string& reason) {
    return i18n::fill_placeholders(
        i18n::tr("This text can't be added: {reason}. Choose a font that draws it, or change "
                 "the text."),
        {{"reason", reason}});
}

// The widest line of the text in the box's PDF font, points, as the committed box measures it:
// shaped, with Arabic, Hebrew and Thai in their built-in faces and each line in its direction.
double widest_pdf_line(std::string_view text, const engine::AddedItemSpec& style) {
    edit::AddedText box = engine::added_text(style);
    box.text = std::string(text);
    return edit::widest_line_width(box);
}

// The interface family the box is typed in: a font file's names are read once per file, a
// standard face follows its family and weight.
theme::FontFamily interface_face_of(const engine::AddedItemSpec& style) {
    static engine::SharedBytes last;
    static TextBoxFace file_face = TextBoxFace::Proportional;
    if (style.font && style.font != last) {
        last = style.font;
        file_face = text_box_face(style.font);
    }
    const TextBoxFace face = style.font ? file_face : text_box_face(style);
    switch (face) {
    case TextBoxFace::Monospace: return theme::FontFamily::Monospace;
    case TextBoxFace::Semibold: return theme::FontFamily::Semibold;
    case TextBoxFace::Proportional: break;
    }
    return theme::FontFamily::Proportional;
}

// The box's place in display space for its current text, measured again only when the text,
// size, page width or zoom changed.
std::array<double, 4> measured_rect(TextBoxEdit& box, double page_width, float scale, ImFont* font,
                                    float pixels) {
    auto& cache = box.layout_cache;
    if (cache && cache->text == box.text && cache->size == box.style.size &&
        cache->page_width == page_width && cache->scale == scale) {
        return cache->rect;
    }
    const double size = box.style.size;
    const double pdf = widest_pdf_line(box.text, box.style);
    const double shown = font->CalcTextSizeA(pixels, FLT_MAX, 0, box.text.c_str()).x / scale;
    const double needed = std::max(pdf, shown) + 2;
    const bool back = box.target.has_value() && box.text == box.initial_text;
    const double width_now = std::min(std::max(needed, box.opening_rect[2] - box.opening_rect[0]),
                                      std::max(page_width - box.opening_rect[0], 1.0));
    const std::size_t lines = wrapped_line_count(box.text, width_now, [&](std::string_view s) {
        return text_box_line_width(box.style, s);
    });
    const std::array<double, 4> rect =
        text_box_rect(box.opening_rect, back, needed, page_width, size, lines);
    cache = TextBoxEdit::LayoutCache{box.text, size, page_width, scale, rect};
    return rect;
}

struct EntryBar {
    bool done = false;
    bool discard = false;
    bool pointer_inside = false;
};

// The two buttons beside the box: keep the text or drop it. Each flag is whether its button was
// clicked in this frame.
void add_text_buttons(bool& done, bool& discard) {
    constexpr float side = 24;
    done = icons::icon_button("text-box-done", "check", side, i18n::tr("Done adding text"));
    ImGui::SameLine();
    discard = icons::icon_button("text-box-discard", "x", side, i18n::tr("Discard this text (Esc)"));
}

// The buttons in a row, 2 points apart.
void add_text_bar(bool& done, bool& discard) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    add_text_buttons(done, discard);
    ImGui::PopStyleVar();
}

// The bar beside the box in its small frame, and whether the pointer is over that frame.
EntryBar entry_bar() {
    constexpr float side = 24, margin = 2, spacing = 2;
    const theme::Palette palette = theme::palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + 2 * margin + 2 * side + spacing, at.y + 2 * margin + side);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(at, end, theme::packed(palette.popup_bg), 6);
    list.AddRect(at, end, theme::packed(palette.border), 6, 0, 1);
    ImGui::SetCursorScreenPos(ImVec2(at.x + margin, at.y + margin));
    EntryBar out;
    add_text_bar(out.done, out.discard);
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(ImVec2(end.x - at.x, end.y - at.y));
    const ImGuiIO& io = ImGui::GetIO();
    out.pointer_inside = ImGui::IsMousePosValid() && ImRect(at, end).Contains(io.MousePos);
    return out;
}

// The box's lines in display order at the field's own line places, and its caret among them.
void draw_in_display_order(ImDrawList& list, std::string_view text, ImGuiID field, float pixels,
                           ImU32 ink) {
    const ImVec2 at = ImGui::GetItemRectMin();
    const std::vector<text::FieldLine> lines = text::field_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        list.AddText(ImVec2(at.x, at.y + pixels * static_cast<float>(i)), ink,
                     lines[i].drawn.c_str());
    const ImGuiInputTextState* state =
        ImGui::GetActiveID() == field ? ImGui::GetInputTextState(field) : nullptr;
    if (state == nullptr) return;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const bool shown = !g.IO.ConfigInputTextCursorBlink || state->CursorAnim <= 0.0f ||
                       std::fmod(state->CursorAnim, 1.20f) <= 0.80f;
    if (!shown) return;
    const text::FieldCaret caret = text::field_caret(
        text, lines, static_cast<std::size_t>(state->Stb.cursor),
        [](std::string_view s) { return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x; });
    const float top = at.y + pixels * static_cast<float>(caret.line);
    list.AddLine(ImVec2(at.x + caret.x, top + 1), ImVec2(at.x + caret.x, top + pixels - 1), ink);
}

// While the typed box reaches below the page's bottom edge, a note at the foot of the view says
// so: the lines past the edge are kept and saved, yet no reader of the page shows them, and the
// box's own end is then far out of sight.
void past_page_notice(const DocumentTab& tab, const std::array<double, 4>& rect) {
    if (!(rect[1] < 0)) return;
    const std::string name = fmt::format("##text-box-past-page-{}", tab.document_id);
    const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str());
    const ImVec2 size = last != nullptr ? last->Size : ImVec2(420, 30);
    constexpr float margin = 6;
    const ScreenRect& view = tab.view_rect;
    ImGui::SetNextWindowPos(
        ImVec2(std::clamp(view.min.x + margin, view.min.x, std::max(view.min.x, view.max.x - size.x)),
               std::max(view.min.y, view.max.y - size.y - margin)));
    if (const NoticeCard card(name, false); card.open()) {
        ImGui::PushStyleColor(ImGuiCol_Text, text_box_warning);
        widgets::label(i18n::tr("The text runs past the page's bottom edge: the lines below it "
                                "are saved but can't be seen on the page."));
        ImGui::PopStyleColor();
    }
}

}  // namespace

void add_text_entry(TabView& view, const engine::OpenDocument& doc) {
    DocumentTab& tab = view.tab;
    std::optional<TextBoxEdit>& box = tab.tools.text_boxes.box;
    if (!box) return;
    // Typed characters above U+FFFF reach the box whole, as they reach an open paragraph.
    welcome_wide_characters();
    // A box whose page went away with an edit is dropped, not kept waiting for that page.
    if (box->page >= doc.pages.size()) {
        box.reset();
        return;
    }
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, box->page);
    if (!placement) return;
    const DocumentPages pages{doc.pages};
    const DrawnPage drawn{static_cast<std::size_t>(box->page), *placement, pages};
    const bool sideways = placement->view_rotation == 90 || placement->view_rotation == 270;
    const float scale = page_scale(placement->screen.width(),
                                   sideways ? placement->shown_height : placement->shown_width);
    // The box's size is an em size; the toolkit's font sizes are line heights.
    const float pixels = text_box_font(box->style.size, scale) * interface_em_ratio();
    ImFont* font = theme::font(interface_face_of(box->style), 13);
    const double page_width = placement->shown_width;
    box->rect = measured_rect(*box, page_width, scale, font, pixels);
    const ScreenRect r = display_rect_to_screen(drawn, box->rect);

    const std::string id = fmt::format("##added-text-{}", tab.document_id);
    ImGui::SetNextWindowPos(ImVec2(r.min.x, r.min.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    const auto& c = box->style.colour;
    const ImU32 ink = IM_COL32(colour_byte(c[0]), colour_byte(c[1]), colour_byte(c[2]), 255);
    ImGui::PushStyleColor(ImGuiCol_Text, ink);
    const ImU32 field = box->no_background ? IM_COL32(0, 0, 0, 0) : IM_COL32_WHITE;
    ImGui::PushStyleColor(ImGuiCol_FrameBg, field);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, field);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, field);
    bool lost_focus = false;
    bool typing = false;
    EntryBar bar;
    if (ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList& list = *ImGui::GetWindowDrawList();
        // An item being retyped: its old text in the page image is covered, by the page drawn
        // without it once that is rendered, until then by white, one point beyond the item:
        // a margin that grew with the zoom whited out its neighbours on a magnified page.
        // Where the canvas painted that page over the whole page already, under the find hits
        // and the selection, it is not painted again over them.
        if (box->target && !editing_backdrop_shown(tab, box->page, doc.revision(), std::nullopt)) {
            const ScreenRect old = display_rect_to_screen(drawn, box->opening_rect);
            const ScreenRect covered{{old.min.x - 1, old.min.y - 1}, {old.max.x + 1, old.max.y + 1}};
            if (!paint_editor_background(list, tab.tools.text_background, *placement, covered)) {
                list.AddRectFilled(ImVec2(covered.min.x, covered.min.y),
                                   ImVec2(covered.max.x, covered.max.y), IM_COL32_WHITE);
            }
        }
        ImGui::PushFont(font);
        ImGui::SetWindowFontScale(pixels / font->FontSize);
        // Escape drops the box only while it holds the keyboard: an Escape that closes a list
        // of the format fields keeps the typing.
        typing = ImGui::GetActiveID() == ImGui::GetID("##text-box");
        if (std::exchange(box->focus, false)) ImGui::SetKeyboardFocusHere();
        const ImVec2 size(std::max(r.width(), text_box_least_field), std::max(r.height(), 1.0f));
        const std::string hint(i18n::tr("Type text"));
        // The toolkit's field holds 16-bit characters: wider ones pass it as stand-ins.
        std::string field_text = to_field_text(box->text);
        // Right-to-left text is drawn again in display order over the field, which draws it
        // from left to right in reading order.
        const bool reordered = bidi::has_right_to_left(box->text);
        if (reordered) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
        {
            const WideField wide_field;
            ImGui::InputTextMultiline("##text-box", &field_text, size,
                                      ImGuiInputTextFlags_NoHorizontalScroll);
        }
        if (reordered) ImGui::PopStyleColor();
        box->text = from_field_text(field_text);
        if (bidi::has_right_to_left(box->text))
            draw_in_display_order(list, box->text, ImGui::GetItemID(), pixels, ink);
        if (box->text.empty()) {
            // The toolkit's multi-line field has no hint of its own.
            list.AddText(nullptr, 0, ImGui::GetItemRectMin(), IM_COL32(140, 140, 140, 255),
                         hint.c_str());
        }
        lost_focus = ImGui::IsItemDeactivated();
        // Named for assistive tools and the automation channel, which reads the typing back.
        ui::WidgetNode node;
        node.id = ImGui::GetItemID();
        node.role = "TextInput";
        node.label = hint;
        node.value = box->text;
        node.clickable = node.focusable = true;
        widgets::record_last_item(std::move(node), ImGui::IsItemActive());
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
        ImGui::PopStyleColor(4);
        ImGui::SameLine(0, 4);
        bar = entry_bar();
        // With the box's window, so that the tool palette standing over the box covers it too.
        ImDrawList& outline = *ImGui::GetWindowDrawList();
        outline.PushClipRectFullScreen();
        outline.AddRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2),
                        text_box_outline, 0, 0, 1.0f);
        outline.PopClipRect();
        // A warning keeps to the box's own width, so it stands under this box alone and not
        // across the page's other items.
        const float warning_width = std::max(size.x, text_box_least_warning);
        if (const std::string* refused = shown_refusal(*box)) {
            ImGui::PushStyleColor(ImGuiCol_Text, text_box_warning);
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + warning_width);
            widgets::label(text_box_refusal_message(*refused));
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        } else if (const auto bad =
                       content::undrawable_char_cached(*box, tab.tools.text_boxes.undrawable)) {
            const auto& lacking = tab.tools.text_boxes.undrawable->lacking;
            ImGui::PushStyleColor(ImGuiCol_Text, text_box_warning);
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + warning_width);
            widgets::label(lacking ? text_box_lacking_face_message(*lacking)
                                   : content::undrawable_char_message(*bad));
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
    } else {
        ImGui::PopStyleColor(4);
    }
    ImGui::End();
    ImGui::PopStyleVar(4);
    past_page_notice(tab, box->rect);
    if (bar.discard || (typing && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))) {
        box.reset();
        return;
    }
    // The box stays open while its look is chosen in the format fields; a later click elsewhere
    // or another tool finishes it.
    const ImGuiIO& io = ImGui::GetIO();
    const bool pressed =
        io.MouseDown[ImGuiMouseButton_Left] || io.MouseReleased[ImGuiMouseButton_Left];
    const ScreenPoint pointer{io.MousePos.x, io.MousePos.y};
    if (lost_focus && pressed &&
        in_format_area(tab.tools.text_boxes, pointer, ImGui::GetFrameCount())) {
        return;
    }
    // A press on the bar takes the focus from the box; its buttons decide on release.
    if (lost_focus && bar.pointer_inside && !bar.done) return;
    if (bar.done || lost_focus) {
        const std::vector<PageAddedItem> items = added_items_of(doc, box->page);
        if (auto finished = take_text_box_edit(tab.tools.text_boxes, items); finished.edit) {
            replace_queued_edit(tab, std::move(*finished.edit));
        }
    }
}

}  // namespace folionix::ui::canvas
