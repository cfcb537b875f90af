// The paragraph the Edit text tool opened: reading it from the page, its box on screen, the
// window its text field and preview live in, and the step each frame takes. The layout of the
// preview, the typing, the drawing, the commit, its notices and the landing paragraph are in the
// paragraph_* files beside this one.
#include "ui/window/overlays/paragraph_overlay.hpp"

#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/session/canvas_page_queries.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/canvas/page_tools_editing.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

edit_text::LineAnchor anchor_of(const edit::TextBlock& block, std::size_t line,
                                const std::vector<edit::TextRun>& runs) {
    edit_text::LineAnchor anchor;
    bool first = true;
    // The line stands on its base text's baseline: the run of the largest size, then of most
    // characters, not a raised footnote mark on it.
    const edit::TextRun* base = nullptr;
    for (const std::size_t r : block.lines[line]) {
        if (r >= runs.size()) continue;
        const edit::TextRun& run = runs[r];
        if (base == nullptr || run.font_size > base->font_size ||
            (run.font_size == base->font_size && run.text.size() > base->text.size()))
            base = &run;
    }
    if (base != nullptr) anchor.baseline = base->origin[1];
    for (const std::size_t r : block.lines[line]) {
        if (r >= runs.size()) continue;
        const edit::TextRun& run = runs[r];
        if (first) {
            anchor.box = run.bounds;
            first = false;
            continue;
        }
        anchor.box[0] = std::min(anchor.box[0], run.bounds[0]);
        anchor.box[1] = std::min(anchor.box[1], run.bounds[1]);
        anchor.box[2] = std::max(anchor.box[2], run.bounds[2]);
        anchor.box[3] = std::max(anchor.box[3], run.bounds[3]);
    }
    return anchor;
}

// The paragraph with the page's runs it is drawn from, each run keyed to the preview face of its
// page font when that face could be registered.
std::shared_ptr<const edit_text::PreviewSource> preview_source(
    engine::ParagraphSource read, std::span<const engine::RunWeight> weights) {
    auto source = std::make_shared<edit_text::PreviewSource>();
    const auto& registered = editor_fonts().registered();
    for (std::size_t r = 0; r < read.runs.size(); ++r) {
        const edit::TextRun& run = read.runs[r];
        edit_text::PreviewRun out;
        out.text = run.text;
        out.x0 = run.bounds[0];
        out.x1 = run.bounds[2];
        out.font_name = run.font_name;
        const std::string by_resource = "res:" + run.font_resource;
        out.font_key = registered.contains(by_resource) ? by_resource : folionix::fonts::font_name_key(run.font_name);
        out.font_flags = run.font_flags;
        out.font_size = run.font_size;
        out.colour = run.fill_colour;
        // Letters typed into the run take the weight the commit sets them in.
        out.bold = r < weights.size() ? weights[r].bold : run.bold;
        out.italic = r < weights.size() ? weights[r].italic : run.italic;
        source->runs.push_back(std::move(out));
    }
    for (std::size_t line = 0; line < read.block.lines.size(); ++line) {
        const bool has_run = std::ranges::any_of(read.block.lines[line],
                                                 [&](std::size_t r) { return r < read.runs.size(); });
        if (has_run) source->anchors.push_back(anchor_of(read.block, line, read.runs));
    }
    source->alignment = edit_text::page_alignment(read.block, read.runs);
    // A recognised layer sets its characters squeezed to the scanned words; its text is laid
    // out in its own face instead, as an edit writes it.
    if (!read.block.invisible) source->lines = edit::laid_lines(read.block, read.runs);
    source->block = std::move(read.block);
    source->page_runs = std::move(read.runs);
    source->diff = edit::diff_origin(source->block);
    return source;
}

// The paragraph's em in device pixels as the page is drawn now, which its preview faces are
// baked for.
float preview_em_pixels(double font_size, float scale) {
    return paragraph_font_pixels(font_size, scale, std::nullopt) *
           std::max(ImGui::GetIO().DisplayFramebufferScale.y, 1.0f);
}

}  // namespace

// The paragraph's box on screen as the page is drawn this frame.
ScreenRect paragraph_on_screen(const PagePlacement& placement, const engine::OpenDocument& doc,
                               std::uint64_t page, const std::array<double, 4>& rect) {
    const DocumentPages document{doc.pages};
    return page_rect_to_screen(placement, document, page,
                               {static_cast<float>(rect[0]), static_cast<float>(rect[1]),
                                static_cast<float>(rect[2]), static_cast<float>(rect[3])});
}

namespace {

// A scan's recognised text shown as an edit draws it: in Helvetica at the size that spans the
// scanned words, in the band about its baseline that size takes. The layer's own font is never
// meant to be seen, and its row-high boxes reach into the line above.
void show_as_edited(engine::ParagraphSource& read) {
    edit::TextBlock& block = read.block;
    const std::optional<double> size = edit::visible_text_size(block, read.runs);
    if (!size) return;
    block.bounds = edit::shown_paragraph_bounds(block, read.runs);
    for (const std::size_t index : block.runs) {
        if (index >= read.runs.size()) continue;
        edit::TextRun& run = read.runs[index];
        const edit::Box band = edit::visible_text_band(run, *size);
        run.bounds[1] = band[1];
        run.bounds[3] = band[3];
        run.font_name = "Helvetica";
        run.font_resource.clear();
        run.font_size = *size;
    }
    block.font_name = "Helvetica";
    block.font_size = *size;
}

}  // namespace

// The paragraph as the editing library numbers it, opened where the page shows it; none when the
// page has no such paragraph any more.
std::optional<EditState> read_paragraph(const engine::OpenDocument& doc,
                                        const PagePlacement& placement, float view_right,
                                        std::uint64_t page, std::uint64_t block,
                                        std::optional<std::string>* refusal) {
    if (page >= doc.pages.size()) return std::nullopt;
    // The paragraph is the one the canvas shows under its number, or none: the page changed.
    const std::vector<edit::TextBlock> canvas_blocks = engine::page_text_blocks(doc, page);
    if (block >= canvas_blocks.size()) return std::nullopt;
    auto found = engine::text_block_at(doc, page, block, canvas_blocks[block].text);
    if (!found) return std::nullopt;
    auto read = engine::editable_paragraph(std::move(*found));
    if (!read) {
        // A paragraph that can't be edited without losing its letters says why it stays shut.
        if (refusal && read.error() == engine::unreadable_font_refusal()) {
            *refusal = engine::unreadable_font_refusal(
                [](std::string_view english) { return i18n::tr(english); });
        }
        return std::nullopt;
    }
    if (read->block.invisible) show_as_edited(*read);
    const edit::TextBlock& b = read->block;
    const ScreenRect shown = paragraph_on_screen(placement, doc, page, b.bounds);
    editor_fonts().load(doc, page,
                        preview_em_pixels(b.font_size > 0 ? b.font_size : 12,
                                          paragraph_scale(shown.width(), static_cast<float>(b.bounds[2] - b.bounds[0]))));
    const std::array<float, 4> screen{shown.min.x, shown.min.y, shown.max.x, shown.max.y};
    const auto start = edit_text::begin_text_edit(placement.screen.max.x, view_right, page,
                                                  std::span(&b, 1), std::span(&screen, 1), 0);
    if (!start) return std::nullopt;
    EditState out;
    out.page = page;
    out.block = block;
    // The lines as the page breaks them, so the unchanged paragraph shows exactly as it stands.
    out.initial = out.text = start->text;
    out.font_size = b.font_size > 0 ? b.font_size : 12;
    out.colour = {colour_byte(b.fill_colour[0]), colour_byte(b.fill_colour[1]),
                  colour_byte(b.fill_colour[2])};
    out.bold = b.bold;
    out.rect = start->page_rect;
    const float scale = paragraph_scale(shown.width(), static_cast<float>(b.bounds[2] - b.bounds[0]));
    out.box_width = std::max(start->box_width / scale, static_cast<float>(b.bounds[2] - b.bounds[0]));
    out.style = out.initial_style = out.paragraph_style = start->style;
    const std::vector<engine::RunWeight> weights = engine::paragraph_run_weights(doc, page, *read);
    out.source = preview_source(std::move(*read), weights);
    if (doc.document && !out.source->lines.empty())
        out.underlines = engine::paragraph_underlines(*doc.document, page, out.source->lines,
                                                      out.font_size);
    if (out.source->alignment == 1 && page < doc.pages.size())
        out.box_width = std::max(out.box_width, edit_text::centred_wrap_width(out.source->block.bounds,
                                                                             doc.pages[page].x0,
                                                                             doc.pages[page].x1));
    return out;
}

namespace {

// Where the paragraph is shown this frame: none when no paragraph is open, opening or waiting
// for an answer, and none while its page is scrolled away (it stays open until shown again).
std::optional<PagePlacement> shown_placement(bool tool, TabView& view, const engine::OpenDocument& doc) {
    const auto& open = view.tab.tools.paragraphs.open;
    const bool waiting =
        view.text_edit && (view.text_edit->overflow_asked_for || view.text_edit->closing);
    if (!waiting && (!tool || !open)) {
        view.keys_before_paragraph = {};
        return std::nullopt;
    }
    welcome_wide_characters();
    const std::uint64_t shown_page = view.text_edit ? view.text_edit->page : open->first;
    return drawn_placement(view.tab, doc, shown_page);
}

// Opens the paragraph the tool asks for, unless one is open: true when one is open this frame.
bool paragraph_opened(TabView& view, const engine::OpenDocument& doc, const PagePlacement& placement) {
    if (view.text_edit) return true;
    DocumentTab& tab = view.tab;
    const auto& open = tab.tools.paragraphs.open;
    // Until the page's font programs are read (on a thread of their own) the paragraph can't be
    // shown in its faces: the page stays as it is drawn, and the paragraph opens in the frame
    // that finds them read. An open paragraph is never skipped, since its text field would lose
    // the focus.
    // What is typed meanwhile is the paragraph's, as it would be had it opened at once.
    if (!editor_fonts().ready_for(doc, open->first)) {
        repaint_soon(view);
        hold_keys(view.keys_before_paragraph);
        return false;
    }
    // While the last paragraph's commit is made on a worker the page is read as it was before
    // it: the next paragraph opens once the commit is in (the worker wakes the window).
    if (doc.being_changed) {
        hold_keys(view.keys_before_paragraph);
        return false;
    }
    view.text_edit = read_paragraph(doc, placement, tab.view_rect.max.x, open->first, open->second,
                                    &tab.tools.paragraphs.refusal);
    HeldKeys early = std::exchange(view.keys_before_paragraph, {});
    if (!view.text_edit) {
        tab.tools.paragraphs.open.reset();
        return false;
    }
    view.text_edit->held_keys = std::move(early);
    if (const auto click = std::exchange(tab.tools.paragraphs.opened_at, std::nullopt))
        view.text_edit->opening_click = std::array{click->x, click->y};
    return true;
}

}  // namespace

float left_reach(const edit_text::PreviewLayout& layout) {
    float left = 0;
    for (const edit_text::PreviewRow& row : layout.rows) left = std::min(left, row.left);
    return -left;
}

namespace {

// The part of the view right of the tool palette, where the format bar keeps its buttons clear
// of the palette's; the whole view where that part is too narrow for any bar.
ScreenRect room_beside_palette(const ScreenRect& view, const std::optional<ScreenRect>& palette) {
    constexpr float gap = 8;
    constexpr float least_room = 120;
    if (!palette || palette->max.x + gap + least_room > view.max.x) return view;
    ScreenRect room = view;
    room.min.x = std::max(view.min.x, palette->max.x + gap);
    return room;
}

// The frame around the box the outline stands on, which the format bar and the notices keep to.
ScreenRect outline_frame(const ShownParagraph& box) {
    return {{box.rect.min.x - box.left - outline_grow, box.rect.min.y - outline_grow},
            {box.rect.min.x + box.width + outline_grow, box.rect.min.y + box.height + outline_grow}};
}

}  // namespace

// The paragraph's box where the page is drawn this frame, at the zoom's scale.
ShownParagraph placed_box(std::uint64_t page, const std::array<double, 4>& rect,
                          const engine::OpenDocument& doc, const PagePlacement& placement) {
    ShownParagraph box;
    box.rect = paragraph_on_screen(placement, doc, page, rect);
    box.scale = paragraph_scale(box.rect.width(), static_cast<float>(rect[2] - rect[0]));
    return box;
}

// What the box covers and how far left it reaches, from the layout it shows.
void size_to_layout(ShownParagraph& box, const std::array<std::uint8_t, 3>& colour,
                    std::shared_ptr<const LaidParagraph> laid_before) {
    box.laid_before = std::move(laid_before);
    const edit_text::PreviewLayout& laid = box.laid_before->layout;
    box.backdrop = paragraph_backdrop(colour);
    box.width = std::max({box.rect.width(), laid.width, 1.0f});
    box.height = std::max({box.rect.height(), laid.height, 1.0f});
    box.left = left_reach(laid);
}

namespace {

// Reads the paragraph again or takes a new selection when asked, loads its faces at the zoom's
// size and lays out its text as it stood before this frame's typing.
ShownParagraph paragraph_box(TabView& view, EditState& editing, const engine::OpenDocument& doc,
                             const PagePlacement& placement) {
    DocumentTab& tab = view.tab;
    if (editing.reread)
        read_again(editing, doc, placement, tab.view_rect.max.x);
    apply_selection_change(editing, tab);
    ShownParagraph box = placed_box(editing.page, editing.rect, doc, placement);
    editor_fonts().load(doc, editing.page, preview_em_pixels(editing.font_size, box.scale));
    want_characters(editing);
    // After an edit the page's fonts are read again, and characters the page's faces lack are
    // baked in their stand-ins: the faces baked before draw until then.
    if (editor_fonts().reading() || editor_fonts().baking()) repaint_soon(view);
    if (refresh_plan(editing, doc)) repaint_soon(view);
    if (follow_kept_codes(editing, doc)) repaint_soon(view);
    box.box_width =
        std::max({box.rect.width(), static_cast<float>(editing.box_width) * box.scale, 1.0f});
    size_to_layout(box, editing.colour, lay_out_before_typing(editing, box.scale, box.box_width));
    return box;
}

}  // namespace

// The text field only keeps the text, the caret and the selection; the preview draws them.
void push_field_style() {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, IM_COL32(0, 0, 0, 0));
}

void pop_field_style() {
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar(5);
}

// The window reaches as far as the paragraph, past the view when zoomed in: beyond the view
// the pointer belongs to the panels there, which the window would otherwise take it from.
// `shown_only`: a paragraph drawn without its field takes no input at all.
bool begin_paragraph_window(const std::string& area, const ScreenRect& view_rect,
                            bool shown_only) {
    const ImVec2 at = ImGui::GetIO().MousePos;
    const bool pointer_beyond_view = !view_rect.contains({at.x, at.y});
    return ImGui::Begin(area.c_str(), nullptr,
                        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                            ImGuiWindowFlags_NoNav |
                            (shown_only ? ImGuiWindowFlags_NoInputs
                             : pointer_beyond_view ? ImGuiWindowFlags_NoMouseInputs : 0));
}

namespace {

// The paragraph's window, begun: its cover, its text field and the typed text drawn in the
// page's faces. True when the field lost the keyboard.
bool paragraph_window_body(TabView& view, EditState& editing, const engine::OpenDocument& doc,
                           const PagePlacement& placement, const ShownParagraph& box, bool escape) {
    DocumentTab& tab = view.tab;
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // Zoomed in, the paragraph reaches past the page view: what lies beyond is not drawn
    // over the panels beside it.
    const ImVec2 view_min(tab.view_rect.min.x, tab.view_rect.min.y);
    const ImVec2 view_max(tab.view_rect.max.x, tab.view_rect.max.y);
    ImGui::PushClipRect(view_min, view_max, true);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The window starts where the lines reach; the layout's x counts from the paragraph's box.
    const ImVec2 origin(ImGui::GetCursorScreenPos().x + box.left, ImGui::GetCursorScreenPos().y);
    const bool page_under =
        editing_backdrop_shown(tab, editing.page, doc.revision(), std::pair{editing.page, editing.block});
    cover_old_text(list, editing.source && editing.source->block.invisible, page_under, tab,
                   placement, box, origin);
    draw_moved_bands(list, moved_bands(editing), editing.page, doc, placement, box, view_min,
                     view_max);
    draw_underlines(list, shown_underlines(editing), editing.page, doc, placement);
    const ImGuiID field = ImGui::GetID("##edit-text");
    const bool had_keyboard = take_keyboard(editing, box.laid_before->layout, doc, placement, field, origin);
    const TypedField typed_field = type_in_field(editing, tab, field, box, escape, had_keyboard);
    const std::shared_ptr<const LaidParagraph> laid_now = lay_out_typed(view, editing, doc, box, field);
    const LaidParagraph& typed = *laid_now;
    follow_pointer(editing, typed.layout, doc, placement, field, origin, typed_field.hovered);
    move_by_rows(editing, typed.layout, field, typed_field.row_keys);
    draw_paragraph(list, editing.text, editing.colour, editing.kept_codes, typed, origin, field,
                   tab.view_rect);
    draw_outline(view, box, typed.layout, origin, view_min, view_max);
    ImGui::PopClipRect();
    return typed_field.lost_focus;
}

// What the user did in the paragraph's window this frame.
struct FieldOutcome {
    bool escape = false;
    bool lost_focus = false;
};

FieldOutcome paragraph_window(TabView& view, EditState& editing, const engine::OpenDocument& doc,
                              const PagePlacement& placement, const ShownParagraph& box) {
    ImGui::SetNextWindowPos(ImVec2(box.rect.min.x - box.left, box.rect.min.y));
    push_field_style();
    FieldOutcome outcome;
    outcome.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    const std::string area = fmt::format("##edit-text-line-{}", view.tab.document_id);
    if (begin_paragraph_window(area, view.tab.view_rect))
        outcome.lost_focus = paragraph_window_body(view, editing, doc, placement, box, outcome.escape);
    ImGui::End();
    pop_field_style();
    return outcome;
}

// Escape over the paragraph, or the answer to the question it raised below the box: the
// paragraph closes without its typed text, or the box takes the keyboard back.
void answer_escape(TabView& view, EditState& editing, bool escape, const ShownParagraph& box) {
    DocumentTab& tab = view.tab;
    const ScreenPoint below{box.rect.min.x, box.rect.min.y + box.height + outline_grow + 6};
    switch (typed_text_answer(escape, editing, below, tab.document_id)) {
    case LeaveTyped::close:
        view.text_edit.reset();
        tab.tools.paragraphs.open.reset();
        return;
    case LeaveTyped::stay: editing.refocus = true; return;
    default: return;
    }
}

}  // namespace

void paragraph_edit_step(bool edit_text_tool, TabView& view, const engine::OpenDocument& doc) {
    view.tab.tools.paragraphs.typing = false;
    draw_landing(view, doc);
    view.tab.tools.paragraphs.landing = view.landing_paragraph.has_value();
    commit_if_left(edit_text_tool, view, doc);
    const std::optional<PagePlacement> placement = shown_placement(edit_text_tool, view, doc);
    if (!placement || !paragraph_opened(view, doc, *placement)) return;
    EditState& editing = *view.text_edit;
    const ShownParagraph box = paragraph_box(view, editing, doc, *placement);
    // The bar comes before the text box: a click on it then ends the box's activity in this
    // frame, where the box can see it and take the focus back.
    paragraph_format_bar(view.tab.document_id, editing, outline_frame(box),
                         room_beside_palette(view.tab.view_rect, view.tab.tools.paragraphs.palette),
                         view.tab.tools.paragraphs.around_open);
    const FieldOutcome field = paragraph_window(view, editing, doc, *placement, box);
    if (field.escape || editing.asking_discard) {
        answer_escape(view, editing, field.escape, box);
        return;
    }
    const OverflowAnswer answer = paragraph_notices(view.tab, editing, outline_frame(box));
    settle_paragraph(edit_text_tool, view, editing, doc, answer, field.lost_focus);
}

}  // namespace folionix::ui::canvas
