/*
 * Rebuilds the form on every frame from one MarksDialogState. marks_dialog finds the open
 * document, chooses the rows by kind, then draws the page range, the preview and the buttons. The
 * row helpers take references into that state and write edits straight back, so what is drawn
 * later in the same frame, the preview and the check behind OK included, already sees them. The
 * document is not changed here: the buttons set flags in DialogOutcome, and act_on_marks_outcome
 * applies the edit from them. Browse travels up as a bool and is acted on last.
 */
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/marks_form.hpp"
#include "ui/dialogs/marks_records.hpp"
#include "ui/text/text_trims.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/option_row_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/marks/marks_dialogs.hpp"
#include "ui/window/dialogs/pages/page_range_row.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The page marks dialog: headers and footers, watermarks and backgrounds on a page range, with
// a schematic preview of the current page.
namespace folionix::ui::dialogs {

namespace {

using marks::MarksDialogState;

constexpr std::uint32_t marks_undrawable_red = 0xd7373fff;
// Where the rows' controls start, after their labels.
constexpr float marks_label_column = 150;
// Goes through theme::packed before it reaches the draw list, unlike the values built with
// IM_COL32, which are already in the list's own layout.
constexpr std::uint32_t marks_preview_grey = 0xa0a0a0ff;

// ImGui hides what follows "##" but hashes the whole string into the widget's ID. Two controls
// labelled "File" therefore stay apart, as "File##bg_file" and "File##wm_source_file".
std::string marks_tr_id(std::string_view english, std::string_view id) {
    return std::string(i18n::tr(english)) + "##" + std::string(id);
}

// A double edited through the recorded float field, written back only when it changed.
bool marks_drag_double(const char* id, std::string_view name, double& value, float step, float low,
                 float high, const char* format) {
    // The field works on a float copy. Writing it back without a change would round the stored
    // double: 0.1 would return as about 0.1000000015.
    float shown = static_cast<float>(value);
    if (!widgets::drag_float(id, name, shown, step, low, high, format))
        return false;
    value = shown;
    return true;
}

// The text style and the margins in the preferred unit (points in the record).
void header_footer_text_row(marks::HeaderFooterForm& hf, settings::Units units) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Font: Helvetica"));
    ImGui::SameLine(0, 16);
    widgets::label(i18n::tr("Size"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    marks_drag_double("##hf_size", "Size", hf.font_size, 0.5f, 4, 72, "%.1f");
    ImGui::SameLine(0, 12);
    widgets::checkbox(marks_tr_id("Underline", "hf_underline").c_str(), &hf.underline);
    ImGui::SameLine(0, 12);
    widgets::colour_button("##hf_colour", "Text colour", hf.color);

    // The clamp keeps the index inside the table: a units value above 3 is read as entry 3.
    const marks::MarginUnit& unit =
        marks::margin_units[std::min<std::size_t>(static_cast<std::size_t>(units), 3)];
    ImGui::AlignTextToFramePadding();
    widgets::label(std::string(i18n::tr("Margins")) + " (" + std::string(unit.abbreviation) + ")");
    ImGui::SameLine(0, 10);
    // The order has to match hf.margins, where 0 is top, 1 bottom, 2 left and 3 right.
    // marks_header_footer_picture reads the same indices.
    constexpr std::array<std::string_view, 4> names{"Top", "Bottom", "Left", "Right"};
    const std::string format = "%." + std::to_string(unit.decimals) + "f";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            ImGui::SameLine(0, 10);
        ImGui::AlignTextToFramePadding();
        widgets::label(i18n::tr(names[i]));
        ImGui::SameLine();
        ImGui::SetNextItemWidth(64);
        // Margins are stored in points and shown in the chosen unit. With a per_point of 1/72, a
        // stored 36 shows as 0.5, and dragging it to 1 stores 72. The upper limit is converted the
        // same way, so it is the same distance in any unit.
        float shown = static_cast<float>(hf.margins[i] * unit.per_point);
        // Built from the English name, so the widget keeps its ID when the interface language
        // changes.
        const std::string id = "##hf_margin_" + std::string(names[i]);
        if (widgets::drag_float(id.c_str(), names[i], shown, unit.drag_step, 0,
                                static_cast<float>(marks::max_margin_points * unit.per_point),
                                format.c_str()))
            hf.margins[i] = shown / unit.per_point;
    }
}

// The six text boxes in the grid "hf-boxes"; the box holding the keyboard focus becomes the one
// a token goes into.
void header_footer_boxes(std::array<std::string, 6>& texts, std::uint8_t& focused_slot) {
    // Cell padding on both sides: 10 points between the columns, 4 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5, 2));
    // Columns as wide as their boxes, so the boxes stand the spacing apart.
    if (ImGui::BeginTable("hf-boxes", 3, ImGuiTableFlags_SizingFixedFit)) {
        // Each pass adds two table rows, the three labels and then the three boxes under them.
        // Slots count across and then down: 0 to 2 are the header, 3 to 5 the footer, so row 1,
        // column 2 is slot 5.
        for (std::size_t row = 0; row < 2; ++row) {
            ImGui::TableNextRow();
            for (std::size_t col = 0; col < 3; ++col) {
                ImGui::TableNextColumn();
                widgets::label(i18n::tr(marks::slot_labels[row * 3 + col]));
            }
            ImGui::TableNextRow();
            for (std::size_t col = 0; col < 3; ++col) {
                ImGui::TableNextColumn();
                const std::size_t slot = row * 3 + col;
                const std::string id = "##hf_slot_" + std::to_string(slot);
                if (text_box(id.c_str(), marks::slot_labels[slot], texts[slot], ImVec2(220, 40), {}))
                    focused_slot = static_cast<std::uint8_t>(slot);
                // Must come straight after text_box, because IsItemActive reports on the last item
                // submitted. Nothing clears focused_slot when no box is active, so it still names
                // the last box used once a click on an Insert button has taken the focus away.
                if (ImGui::IsItemActive())
                    focused_slot = static_cast<std::uint8_t>(slot);
            }
        }
        ImGui::EndTable();
    }
    // Outside the if because the style was pushed whether or not the table began, whereas EndTable
    // may be called only after BeginTable returned true.
    ImGui::PopStyleVar();
}

// The page-number and date tokens with their Insert buttons, then the start number.
void token_row(MarksDialogState& s) {
    marks::HeaderFooterForm& hf = s.header_footer;
    // An index above 4 is read as the fifth token. The copy is taken before the picker runs, so a
    // new choice shows in the closed picker from the next frame.
    const std::string page_token(marks::page_number_tokens[std::min<std::size_t>(s.page_number_token, 4)]);
    ImGui::SetNextItemWidth(130);
    // A picker names each token without its marks ("1 of n"); Insert puts in the whole token.
    if (widgets::begin_combo("##page_token", "Page number token",
                             trim_angle_brackets(page_token))) {
        for (std::size_t i = 0; i < marks::page_number_tokens.size(); ++i) {
            const std::string token(trim_angle_brackets(marks::page_number_tokens[i]));
            if (widgets::selectable(token.c_str(), i == s.page_number_token))
                s.page_number_token = static_cast<std::uint8_t>(i);
        }
        widgets::end_combo();
    }
    ImGui::SameLine();
    if (widgets::button(marks_tr_id("Insert Page Number", "hf_insert_page").c_str())) {
        // A box still being edited keeps its own copy of the text: end the edit so it shows
        // the token.
        ImGui::ClearActiveID();
        marks::insert_token(s, page_token);
    }
    ImGui::SameLine(0, 12);
    const std::string date_token(marks::date_tokens[std::min<std::size_t>(s.date_token, 5)]);
    ImGui::SetNextItemWidth(140);
    if (widgets::begin_combo("##date_token", "Date token", trim_angle_brackets(date_token))) {
        for (std::size_t i = 0; i < marks::date_tokens.size(); ++i) {
            const std::string token(trim_angle_brackets(marks::date_tokens[i]));
            if (widgets::selectable(token.c_str(), i == s.date_token))
                s.date_token = static_cast<std::uint8_t>(i);
        }
        widgets::end_combo();
    }
    ImGui::SameLine();
    if (widgets::button(marks_tr_id("Insert Date", "hf_insert_date").c_str())) {
        // A box still being edited keeps its own copy of the text: end the edit so it shows
        // the token.
        ImGui::ClearActiveID();
        marks::insert_token(s, date_token);
    }
    ImGui::SameLine(0, 12);
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Start page number"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    // drag_u64 edits a 64-bit value, so the start number passes through a wider copy. The range
    // given, 1 to 999999, fits in 32 bits, so narrowing it again loses nothing.
    std::uint64_t start = hf.start_number;
    if (widgets::drag_u64("##hf_start", "Start page number", start, 1, 999999))
        hf.start_number = static_cast<std::uint32_t>(start);
}

// Header and footer: the format row, the six boxes and the token pickers.
void marks_header_footer_rows(MarksDialogState& s, settings::Units units) {
    header_footer_text_row(s.header_footer, units);
    gap(8);
    header_footer_boxes(s.header_footer.texts, s.focused_slot);
    token_row(s);
}

// A 200-point slider of a fraction shown as a whole percentage.
void marks_percent_slider(const char* id, std::string_view name, double& fraction,
                          float lowest_percent) {
    ImGui::SetNextItemWidth(200);
    // A fraction of 0.333 appears as 33% but keeps its exact value until the slider reports a
    // change. Moving it to 34 then stores 0.34.
    float percent = static_cast<float>(fraction * 100);
    if (widgets::stepped_slider(id, name, percent, lowest_percent, 100, 1,
                                widgets::slider_format("%.0f", "%").c_str()))
        fraction = percent / 100;
}

// Browse, the chosen file and, for a PDF, its page; then the scale. True when Browse was pressed.
bool source_rows(MarksDialogState& s, double& scale) {
    const bool browse = widgets::button(marks_tr_id("Browse…", "marks_browse").c_str());
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(s.source_file ? std::string_view(s.source_file->name)
                                 : i18n::tr("No file chosen"));
    // The order of the tests matters: the optional and then the bytes pointer are checked before
    // is_pdf dereferences them. The type is judged from the bytes and not from the file name.
    if (s.source_file && s.source_file->bytes && marks::is_pdf(*s.source_file->bytes)) {
        ImGui::SameLine(0, 12);
        widgets::label(i18n::tr("Page number"));
        ImGui::SameLine();
        ImGui::SetNextItemWidth(70);
        widgets::drag_u64("##marks_source_page", "Page number", s.source_page, 1, 9999);
    }
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Scale relative to target page"));
    ImGui::SameLine();
    // The slider starts at 5 percent, a fraction of 0.05, so that the placed file keeps a visible
    // size. The opacity slider, by contrast, goes down to 0.
    marks_percent_slider("##marks_scale", i18n::tr("Scale relative to target page"), scale, 5);
    return browse;
}

// Starts a row by placing the next control at a fixed distance from the window's left edge, so
// controls line up however long the translated labels are. A caller must draw its control next,
// since the cursor is left on the label's line.
void marks_row_label(std::string_view english) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr(english));
    ImGui::SameLine(marks_label_column);
}

}  // namespace
}  // namespace folionix::ui::dialogs

// The watermark's rows; the opacity row serves the background too.
namespace folionix::ui::marks_ui {
namespace {

using dialogs::marks_drag_double;
using dialogs::marks_label_column;
using dialogs::marks_percent_slider;
using dialogs::marks_row_label;
using dialogs::marks_tr_id;
using dialogs::text_box;
using marks::MarksDialogState;

void opacity_row(double& opacity) {
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Opacity"));
    ImGui::SameLine(marks_label_column);
    marks_percent_slider("##marks_opacity", i18n::tr("Opacity"), opacity, 0);
}

// "Fit to page", the size (when not fitted) and the colour, under the text box.
void watermark_font_row(MarksDialogState& s, bool text_source) {
    // This row has no label of its own, so the cursor is moved in by the width of the label column
    // instead.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + marks_label_column);
    widgets::gated_checkbox(text_source, "Fit to page", s.fit_to_page);
    ImGui::SameLine(0, 12);
    widgets::watermark_size_row(s.font_size, !s.fit_to_page);
    ImGui::SameLine(0, 12);
    widgets::colour_button("##wm_colour", "Watermark colour", s.color);
}

// The -45°, None and 45° presets, then the angle itself.
void rotation_row(double& rotation) {
    marks_row_label("Rotation");
    constexpr std::array<double, 3> presets{-45, 0, 45};
    // The exact comparison with the angle is sound here, as -45, 0 and 45 have exact float and
    // double forms. An angle of 44.5 highlights no preset.
    for (const double preset : presets) {
        const std::string shown = preset == 0 ? std::string(i18n::tr("None"))
                                              : std::to_string(static_cast<int>(preset)) + "°";
        const std::string id = shown + "##wm_rot_" + std::to_string(static_cast<int>(preset));
        if (widgets::selectable(id.c_str(), rotation == preset, 0, ImVec2(48, 0)))
            rotation = preset;
        // Also runs after the last preset, which keeps the angle field on the same line.
        ImGui::SameLine();
    }
    ImGui::SetNextItemWidth(80);
    marks_drag_double("##wm_rotation", "Rotation", rotation, 1, -180, 180, "%.1f°");
}

void location_row(bool& behind_page) {
    marks_row_label("Location");
    // One bool drives both buttons. A click here is stored before the second button is drawn, so
    // the two never appear selected together.
    if (widgets::radio_button(marks_tr_id("Appear behind page", "wm_behind").c_str(), behind_page))
        behind_page = true;
    ImGui::SameLine(0, 12);
    if (widgets::radio_button(marks_tr_id("Appear on top of page", "wm_top").c_str(), !behind_page))
        behind_page = false;
}

// Element 0 is the horizontal offset and element 1 the vertical one, in points from the page
// centre. A positive vertical value moves the mark up the page.
void offset_row(std::array<double, 2>& offset) {
    marks_row_label("Offset from centre");
    widgets::label(i18n::tr("Horizontal"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    marks_drag_double("##wm_offset_x", "Horizontal", offset[0], 1, -20000, 20000, "%.1f pt");
    ImGui::SameLine(0, 12);
    widgets::label(i18n::tr("Vertical"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80);
    marks_drag_double("##wm_offset_y", "Vertical", offset[1], 1, -20000, 20000, "%.1f pt");
}

// The watermark's look below its source: text, font, rotation, opacity, location and offset.
void watermark_appearance_rows(MarksDialogState& s) {
    const bool text_source = !s.from_file;
    marks_row_label("Text");
    // With a file as the source the box is greyed but still drawn, so the rows below stay in place
    // and the typed text is kept. text_box reads the disabled flag set here for the node it
    // registers.
    ImGui::BeginDisabled(!text_source);
    // Two lines of text inside margins of 10 points across and 6 down.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 6));
    // The height is two text lines plus the padding of 6 above and 6 below: a line height of 16
    // gives 44. The padding must still be pushed during this call, because text_box also uses it
    // to place the hint.
    text_box("##wm_text", "Watermark text", s.watermark_text,
             ImVec2(320, 2 * ImGui::GetTextLineHeight() + 12), "CONFIDENTIAL");
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    watermark_font_row(s, text_source);
    rotation_row(s.rotation);
    opacity_row(s.opacity);
    location_row(s.behind_page);
    offset_row(s.offset);
}

// The group the dialog draws for a watermark: its appearance rows.
void watermark_appearance(marks::MarksDialogState& s) {
    watermark_appearance_rows(s);
}

}  // namespace
}  // namespace folionix::ui::marks_ui

namespace folionix::ui::dialogs {
namespace {

// Turns components from 0 to 1 into the draw list's packed colour. Clamping comes first, so a
// stray 1.2 becomes 255 and cannot spill into a neighbouring channel. 0.5 gives 127.5, which
// rounds to 128.
std::uint32_t marks_colour_of(const std::array<double, 3>& c, double alpha = 1) {
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return IM_COL32(byte(c[0]), byte(c[1]), byte(c[2]), byte(alpha));
}

// Text drawn centred on a point and turned about it: the toolkit draws no turned text, so the
// glyph vertices it just added are turned in place.
void marks_turned_text(ImDrawList& list, std::string_view text, float size, ImVec2 centre,
                 std::uint32_t colour, double degrees) {
    ImFont* font = ImGui::GetFont();
    // A string_view need not end in a null character, which the font calls below rely on to find
    // the end of the text.
    const std::string owned(text);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, owned.c_str());
    // Marks where this text's vertices will begin. The list already holds the rest of the window's
    // drawing, which must not turn with it; empty text adds no vertices and the loop does nothing.
    const int first = list.VtxBuffer.Size;
    list.AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), colour,
                 owned.c_str());
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& v = list.VtxBuffer[i];
        const marks::ScreenXY turned =
            marks::rotate_about({v.pos.x, v.pos.y}, {centre.x, centre.y}, degrees);
        v.pos = ImVec2(turned.x, turned.y);
    }
}

// The page as drawn on screen: min is its top left corner, max its bottom right, and scale the
// number of screen units to a point. Lengths from the form are multiplied by scale before being
// added to a corner.
struct PagePicture {
    ImVec2 min;
    ImVec2 max;
    float scale = 1;
};

void marks_header_footer_picture(ImDrawList& list, const marks::HeaderFooterForm& hf,
                           const PagePicture& page) {
    ImFont* font = ImGui::GetFont();
    // Small text is held at 5 units so that it stays visible: 12 points at a scale of 0.25 would
    // be 3 and is drawn at 5.
    const float size = std::max(static_cast<float>(hf.font_size) * page.scale, 5.0f);
    for (std::size_t slot = 0; slot < 6; ++slot) {
        const std::string shown = marks::preview_text(hf.texts[slot]);
        if (marks::preview_text(shown).find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        const std::size_t column = slot % 3;
        const bool header = slot < 3;
        // x is the anchor of the column: the left margin, the middle of the page or the right
        // margin. The middle column ignores the side margins.
        float x = (page.min.x + page.max.x) / 2;
        if (column == 0)
            x = page.min.x + static_cast<float>(hf.margins[2]) * page.scale;
        else if (column == 2)
            x = page.max.x - static_cast<float>(hf.margins[3]) * page.scale;
        const float y = header ? page.min.y + static_cast<float>(hf.margins[0]) * page.scale
                               : page.max.y - static_cast<float>(hf.margins[1]) * page.scale;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str());
        // Left text begins at its anchor, centred text is moved back by half its width and right
        // text by all of it, so right text ends on the margin.
        const float left = column == 0 ? x : column == 1 ? x - extent.x / 2 : x - extent.x;
        list.AddText(font, size, ImVec2(left, y - extent.y / 2), marks_colour_of(hf.color), shown.c_str());
    }
}

void preview_picture(const MarksDialogState& s, MarksKind kind, double width, double height,
                     const theme::Palette& p) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Draw list calls take up no room in the layout, so this reserves the square for the picture
    // and moves the following rows below it. The origin has to be read first, since Dummy advances
    // the cursor.
    ImGui::Dummy(ImVec2(marks::preview_area, marks::preview_area));
    const float c = marks::preview_scale(width, height);
    const float w = static_cast<float>(std::max(width, 1.0)) * c;
    const float h = static_cast<float>(std::max(height, 1.0)) * c;
    PagePicture page;
    page.scale = c;
    // The space left over is split evenly: in an area of 200, a page 150 wide starts 25 from the
    // left.
    page.min = ImVec2(origin.x + (marks::preview_area - w) / 2, origin.y + (marks::preview_area - h) / 2);
    page.max = ImVec2(page.min.x + w, page.min.y + h);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(page.min, page.max, IM_COL32_WHITE);
    const ImVec2 centre((page.min.x + page.max.x) / 2, (page.min.y + page.max.y) / 2);
    const std::uint32_t grey = theme::packed(marks_preview_grey);
    // Both tests are needed. With "File" chosen but nothing loaded, the preview falls back to the
    // colour or the text, and source_file is not dereferenced.
    const bool with_file = s.from_file && s.source_file.has_value();
    switch (kind) {
    case MarksKind::HeaderFooter: marks_header_footer_picture(list, s.header_footer, page); break;
    case MarksKind::Background:
        if (with_file) {
            // The file's contents are not rendered; an outline 6 units inside the page edge and
            // the file's name represent it.
            list.AddRect(ImVec2(page.min.x + 6, page.min.y + 6), ImVec2(page.max.x - 6, page.max.y - 6),
                         grey, 0, 0, 1);
            marks_turned_text(list, s.source_file->name, 10, centre, grey, 0);
        } else {
            list.AddRectFilled(page.min, page.max, marks_colour_of(s.background_color, s.background_opacity));
        }
        break;
    case MarksKind::Watermark: {
        // Screen y grows downwards, so the vertical offset is subtracted. At a scale of 0.25, an
        // offset of 72 and 36 points moves the mark 18 right and 9 up.
        const ImVec2 at(centre.x + static_cast<float>(s.offset[0]) * c,
                        centre.y - static_cast<float>(s.offset[1]) * c);
        if (with_file) {
            // The outline is a square sized from the page's shorter side, whatever the file's own
            // shape: a scale of 0.5 on a 150 by 200 picture gives 75.
            const float side = static_cast<float>(s.file_scale) * std::min(w, h);
            list.AddRect(ImVec2(at.x - side / 2, at.y - side / 2), ImVec2(at.x + side / 2, at.y + side / 2),
                         grey, 0, 0, 1);
            marks_turned_text(list, s.source_file->name, 10, at, grey, 0);
        } else {
            const float size = marks::watermark_preview_size(s, w, h, c);
            marks_turned_text(list, marks::watermark_sample(s), size, at, marks_colour_of(s.color, s.opacity),
                        s.rotation);
        }
        break;
    }
    }
    // Drawn last so that a background colour, which fills the whole page rectangle, does not cover
    // the border.
    list.AddRect(page.min, page.max, theme::packed(p.border), 0, 0, 1);
}

// "From colour" with its colour button, or "File".
void background_source_row(MarksDialogState& s) {
    if (widgets::radio_button(marks_tr_id("From colour", "bg_colour").c_str(), !s.from_file))
        s.from_file = false;
    ImGui::SameLine();
    // Reads from_file after the radio button above, so choosing the colour enables its button in
    // the same frame.
    ImGui::BeginDisabled(s.from_file);
    widgets::colour_button("##bg_colour_button", "Background colour", s.background_color);
    ImGui::EndDisabled();
    ImGui::SameLine(0, 12);
    if (widgets::radio_button(marks_tr_id("File", "bg_file").c_str(), s.from_file))
        s.from_file = true;
}

// "Source": "Text" or "File".
void watermark_source_row(MarksDialogState& s) {
    // from_file is the same field the background rows use, and one source_file serves both kinds.
    marks_row_label("Source");
    if (widgets::radio_button(marks_tr_id("Text", "wm_source_text").c_str(), !s.from_file))
        s.from_file = false;
    ImGui::SameLine(0, 12);
    if (widgets::radio_button(marks_tr_id("File", "wm_source_file").c_str(), s.from_file))
        s.from_file = true;
}

// "OK" (enabled while the form can be applied) and "Cancel", right to left.
void marks_footer(const MarksDialogState& s, MarksKind kind, std::uint64_t page_count,
                  DialogOutcome& outcome) {
    // Why OK is greyed, beside it rather than under a preview the body may scroll away.
    if (const std::optional<char32_t> undrawable = marks::undrawable_char(s, kind))
        footer_message(marks::undrawable_message(*undrawable), marks_undrawable_red);
    std::array<RowButton, 2> buttons{RowButton{"OK"}, RowButton{"Cancel"}};
    // Checked anew each frame against the current page count, after the rows above have stored
    // their edits.
    buttons[0].enabled = marks::marks_valid(s, kind, page_count);
    if (const auto clicked = button_row(buttons)) {
        // Button 0 is OK. Both buttons close the dialog, but Cancel leaves apply_marks false, so
        // apply_marks_form is not run.
        outcome.apply_marks = *clicked == 0;
        outcome.close = true;
    }
}

}  // namespace
}  // namespace folionix::ui::dialogs

namespace folionix::ui::marks_ui {

void marks_dialog(AppCore& app, marks::MarkDialogs& dialogs, dialogs::DialogOutcome& outcome) {
    using namespace ui::dialogs;
    const settings::DocumentTab* tab = app.current_tab();
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    // The document is looked up again on each frame, as its tab may be gone while the dialog is
    // open. In that case the dialog asks to close and draws nothing.
    if (doc == nullptr) {
        outcome.close = true;
        return;
    }
    MarksDialogState& s = dialogs.marks;
    // The dialog's data byte carries the kind, and a value above 2 is read as 2. apply_marks_form
    // clamps it the same way, so the edit matches the form that was shown.
    const auto kind = static_cast<MarksKind>(std::min<std::uint8_t>(app.dialog.data, 2));
    const std::uint64_t page_count = doc->page_count();
    const std::uint64_t current = tab->current_page;
    // Gives the preview a page of 8.5 by 11 inches, in points, when the current page has no entry
    // in doc->pages. Page indices count from 0.
    double page_w = 612;
    double page_h = 792;
    if (current < doc->pages.size()) {
        page_w = doc->pages[current].width;
        page_h = doc->pages[current].height;
    }

    heading(marks::title_text(kind, s.is_update), 18);
    gap(8);
    bool browse = false;
    switch (kind) {
    case MarksKind::Background:
        background_source_row(s);
        // Tested after the source row, so the file rows appear in the frame "File" is chosen.
        // Background and watermark keep separate scales, and changing one leaves the other alone.
        if (s.from_file)
            browse = source_rows(s, s.background_file_scale);
        opacity_row(s.background_opacity);
        break;
    case MarksKind::Watermark:
        watermark_source_row(s);
        if (s.from_file)
            browse = source_rows(s, s.file_scale);
        watermark_appearance(s);
        break;
    case MarksKind::HeaderFooter: marks_header_footer_rows(s, app.settings.units); break;
    }
    gap(8);
    heading(i18n::tr("Page Range Options"), 12.5f);
    pages::page_range_row(s.page_range, page_count);
    gap(8);
    // Comes after the rows, so the picture and its notes show values changed in this very frame.
    marks::preview(s, kind, page_w, page_h, current, page_count);
    gap(10);
    marks_footer(s, kind, page_count, outcome);
    // Left until the whole form is drawn. browse_marks_source raises the dialog generation and
    // hands the chosen path to a callback, which drops it if the dialog has since closed or
    // changed.
    if (browse)
        browse_marks_source(app.whole());
}

}  // namespace folionix::ui::marks_ui

namespace folionix::ui::marks {

void preview(const MarksDialogState& s, MarksKind kind, double page_w, double page_h,
             std::uint64_t current_page, std::uint64_t page_count) {
    dialogs::preview_picture(s, kind, page_w, page_h, theme::palette());
    preview_notes(current_page, page_count, s.page_range, s.is_update);
}

void preview_notes(std::uint64_t current_page, std::uint64_t page_count,
                   const pages::PageRange& range, bool update) {
    const theme::Palette p = theme::palette();
    // With no lines to report, nothing is drawn and the footer follows the picture directly.
    for (const std::string& note : preview_note_lines(current_page, page_count, range, update))
        dialogs::message(note, theme::rgba(p.text_muted));
}

}  // namespace folionix::ui::marks

