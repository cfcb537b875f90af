// The parts of the open paragraph's overlay that its files share: the laid paragraph and the box
// on screen, and the steps one file takes for another (reading, layout, typing, drawing, the
// commit, its notices and the landing).
#pragma once

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ui/window/overlays/paragraph_overlay.hpp"

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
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
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/empty_glyphs.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/window/overlays/tiny_glyphs.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

constexpr float paragraph_outline_width = 1.5f;

// What a layout of the preview depends on, beside the faces' widths. Each frame compares these
// with the paragraph in place (laid_from_holds), member by member: one added here goes there too.
struct LaidFrom {
    std::string text;
    std::string initial;
    edit_text::ParagraphStyle style;
    edit_text::ParagraphStyle initial_style;
    std::string font_key;
    std::string initial_font_key;
    text_format::ParagraphOptions options;
    text_format::ParagraphOptions initial_options;
    std::optional<std::uint8_t> alignment;
    std::optional<std::uint8_t> initial_alignment;
    double font_size = 0;
    std::array<double, 4> rect{};
    std::shared_ptr<const edit_text::PreviewSource> source;
    // The work on copies the rows follow: for which text, and whether it gave lines.
    std::string planned_for;
    std::optional<std::size_t> plan_lines;
    std::string committed_for;
    std::optional<std::size_t> committed_lines;
    std::uint64_t faces = 0;
    float scale = 0;
    float box_width = 0;
    bool operator==(const LaidFrom&) const = default;
};

// The widths of characters in each format as the faces shown give them: a long paragraph asks
// for the same few characters in the same few formats many thousand times a layout, and each
// ask of the faces looks the face and its glyph up anew.
class KnownWidths {
public:
    explicit KnownWidths(std::uint64_t faces) : faces_(faces) {}
    std::uint64_t faces() const { return faces_; }

    float advance(const EditorFonts& fonts, char32_t c, const edit_text::PreviewFormat& format) {
        if (!kept(format)) return fonts.advance(c, format);
        std::unordered_map<char32_t, float>& widths = widths_in(format);
        const auto [at, fresh] = widths.try_emplace(c, 0.0f);
        if (fresh) at->second = fonts.advance(c, format);
        return at->second;
    }
    float measure(const EditorFonts& fonts, std::string_view text,
                  const edit_text::PreviewFormat& format) {
        if (!kept(format)) return fonts.measure(text, format);
        std::unordered_map<char32_t, float>& widths = widths_in(format);
        float width = 0;
        for (std::size_t i = 0; i < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, i);
            const auto [at, fresh] = widths.try_emplace(step.code_point, 0.0f);
            if (fresh) at->second = fonts.advance(step.code_point, format);
            width += at->second;
            i += step.length;
        }
        return width;
    }

private:
    // Formats a typed text keeps making (spacings of the runs it changes) are let go now and
    // then; one that equals no other (a number not a number) is never kept.
    static constexpr std::size_t kept_formats = 4096;
    static bool kept(const edit_text::PreviewFormat& f) {
        return std::isfinite(f.size) && std::isfinite(f.letter_spacing) && std::isfinite(f.word_spacing);
    }

    struct FormatHash {
        std::size_t operator()(const edit_text::PreviewFormat& f) const {
            std::size_t h = std::hash<std::string>{}(f.registered);
            const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
            mix(static_cast<std::size_t>(f.family));
            mix(std::hash<float>{}(f.size));
            mix(std::hash<float>{}(f.letter_spacing));
            mix(std::hash<float>{}(f.word_spacing));
            mix((f.substitute ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.fallback_italic ? 4u : 0u) |
                static_cast<std::size_t>(f.fallback) << 3);
            return h;
        }
    };
    std::unordered_map<char32_t, float>& widths_in(const edit_text::PreviewFormat& format) {
        if (last_ != nullptr && last_->first == format) return last_->second;
        if (formats_.size() >= kept_formats) formats_.clear();
        last_ = &*formats_.try_emplace(format).first;
        return last_->second;
    }

    std::uint64_t faces_;
    // Node-based: the entry last used stays where it is as others are added.
    std::unordered_map<edit_text::PreviewFormat, std::unordered_map<char32_t, float>, FormatHash> formats_;
    std::pair<const edit_text::PreviewFormat, std::unordered_map<char32_t, float>>* last_ = nullptr;
};

struct LaidParagraph {
    LaidFrom from;
    edit_text::PreviewJob job;
    edit_text::PreviewLayout layout;
    // Handed on to the next layout while the same faces are shown.
    std::shared_ptr<KnownWidths> widths;
    // What the rows were placed from: the next layout places only those an edit changed.
    edit_text::PlacementMemo memo;
    // The formats of the page's runs, handed on while what they are made from stays.
    struct RunFormatsFrom {
        edit_text::ParagraphStyle style;
        edit_text::ParagraphStyle initial_style;
        double char_spacing = 0;
        float scale = 0;
        const edit_text::PreviewSource* source = nullptr;
        const KnownWidths* widths = nullptr;
        bool operator==(const RunFormatsFrom&) const = default;
    };
    RunFormatsFrom run_formats_from;
    std::shared_ptr<edit_text::RunFormats> run_formats;
    // The glyphs as this layout was drawn last and where: a frame that draws it again at the
    // same place, in the same view and faces (a pointer moving, the caret blinking) hands the
    // same glyphs to the list without placing each anew. Only the window's thread draws.
    struct Drawn {
        ImVec2 origin;
        ScreenRect view;
        PixelGrid grid;  // glyphs that fill no pixel of it are left out
        std::uint64_t faces = 0;
        std::vector<EditorFonts::GlyphQuad> quads;
        std::optional<TinyGlyphPicture> tiny;  // the glyphs too small to draw by themselves
        bool valid = false;
    };
    mutable Drawn drawn;
};

// The toolkit's field knows only line feeds, so its arrow, Home and End keys would move by lines
// the reader does not see. Where the caret was before the field ran, and which of those keys
// were pressed: the caret is then moved again by the rows as laid out.
struct RowKeys {
    std::optional<int> cursor;  // character index, while the field has the keyboard
    int anchor = 0;             // the selection's other end
    int rows = 0;               // -1 up, +1 down
    std::optional<bool> edge;   // Home (false) or End (true)
    bool extend = false;        // Shift: the selection grows
};

// What the user answered to the notice that the typed text no longer fits its box.
enum class OverflowAnswer : std::uint8_t { None, Keep, Undo };

// What the commit of the typed text waits for: nothing, the user's answer whether the text may
// run into the text below (the question is then noted for it), or the work on copies that tells
// whether it does. That work grows with the paragraph, so the window never does it again itself
// while it is being done: the paragraph stays open until it tells.
enum class BeforeCommit : std::uint8_t { Go, Ask, Measuring };

// How far the blue outline stands outside the paragraph's box.
constexpr float outline_grow = 2 + paragraph_outline_width / 2;

// The open paragraph's box on screen this frame, and its layout before this frame's typing.
struct ShownParagraph {
    ScreenRect rect{};        // the paragraph where the page shows it
    float scale = 1;          // screen pixels per point of the page
    float box_width = 1;      // the room its lines are laid out in, on screen
    std::shared_ptr<const LaidParagraph> laid_before;
    // The plain fill under the text until the page without the paragraph is drawn, taken from
    // the colour the text had before this frame's format bar.
    std::array<std::uint8_t, 3> backdrop{};
    // What the backdrop covers: the paragraph and what the new text reaches, not the room it
    // may grow into.
    float width = 1;
    float height = 1;
    // How far left of `rect` the lines reach: a centred line wider than the paragraph grows
    // about its middle. The box, its cover and its clip start there.
    float left = 0;
};

// What the text field made of this frame's keys and pointer.
struct TypedField {
    bool lost_focus = false;
    bool hovered = false;
    RowKeys row_keys;  // moved again by the rows as laid out
};

// paragraph_overlay.cpp
ScreenRect paragraph_on_screen(const PagePlacement& placement, const engine::OpenDocument& doc,
                               std::uint64_t page, const std::array<double, 4>& rect);
std::optional<EditState> read_paragraph(const engine::OpenDocument& doc,
                                        const PagePlacement& placement, float view_right,
                                        std::uint64_t page, std::uint64_t block,
                                        std::optional<std::string>* refusal = nullptr);
float left_reach(const edit_text::PreviewLayout& layout);
ShownParagraph placed_box(std::uint64_t page, const std::array<double, 4>& rect,
                          const engine::OpenDocument& doc, const PagePlacement& placement);
void size_to_layout(ShownParagraph& box, const std::array<std::uint8_t, 3>& colour,
                    std::shared_ptr<const LaidParagraph> laid_before);
void push_field_style();
void pop_field_style();
bool begin_paragraph_window(const std::string& area, const ScreenRect& view_rect,
                            bool shown_only = false);

// What a layout is placed from: the preview's job for the paragraph as it is now, its widths
// and run formats, the plan its rows follow (set on the job unless that is left to the caller)
// and the page's lines it follows (the paragraph's source holds them).
struct PreparedLayout {
    LaidParagraph out;
    std::shared_ptr<const edit::RetypePlan> plan;
    double left = 0;  // the paragraph's left edge on the page, which the plan's lines start from
    std::span<const edit_text::LineAnchor> anchors;
    double spacing = 0;
    float ratio = 1;
};

// paragraph_laid.cpp
bool laid_from_holds(const LaidFrom& from, const EditState& editing, float scale, float box_width,
                     bool with_work);
void fill_laid_from(LaidFrom& from, const EditState& editing, float scale, float box_width);
PreparedLayout prepare_layout(const EditState& editing, float scale, float box_width,
                              bool plan_beside);
void follow_plan(edit_text::PreviewJob& job, const edit::RetypePlan* plan, double left, float scale);
bool only_words_changed(const EditState& editing);
const std::string& joined_typing(const EditState& editing);
bool refresh_plan(EditState& editing, const engine::OpenDocument& doc);
bool follow_kept_codes(EditState& editing, const engine::OpenDocument& doc);
bool follow_commit(EditState& editing, const engine::OpenDocument& doc);
const std::vector<edit::LaidLine>* laid_lines_of(const EditState& editing);
void want_characters(const EditState& editing);
std::shared_ptr<const LaidParagraph> lay_out(EditState& editing, float scale, float box_width);
std::shared_ptr<const LaidParagraph> lay_out_before_typing(EditState& editing, float scale,
                                                           float box_width);

// paragraph_typing.cpp
std::size_t byte_of_character(std::string_view text, int character);
int character_of_byte(std::string_view text, std::size_t byte);
void follow_pointer(EditState& editing, const edit_text::PreviewLayout& layout,
                    const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                    ImVec2 origin, bool hovered);
void read_again(EditState& editing, const engine::OpenDocument& doc, const PagePlacement& placement,
                float view_right);
void apply_selection_change(EditState& editing, DocumentTab& tab);
void move_by_rows(const EditState& editing, const edit_text::PreviewLayout& layout, ImGuiID field,
                  const RowKeys& keys);
bool take_keyboard(EditState& editing, const edit_text::PreviewLayout& laid,
                   const engine::OpenDocument& doc, const PagePlacement& placement, ImGuiID field,
                   ImVec2 origin);
TypedField type_in_field(EditState& editing, DocumentTab& tab, ImGuiID field,
                         const ShownParagraph& box, bool escape, bool had_keyboard);
std::shared_ptr<const LaidParagraph> lay_out_typed(TabView& view, EditState& editing,
                                                   const engine::OpenDocument& doc,
                                                   const ShownParagraph& box, ImGuiID field);

// paragraph_drawing.cpp
ImU32 opaque(const std::array<std::uint8_t, 3>& rgb);
// Draws the rows and, for the field that has the keyboard, the caret and selection in `text`.
void draw_paragraph(ImDrawList& list, std::string_view text,
                    const std::array<std::uint8_t, 3>& colour,
                    const EditState::KeptCodes& kept_codes, const LaidParagraph& laid,
                    ImVec2 origin, ImGuiID field, const ScreenRect& view);
// `recognised`: the paragraph is a scan's recognised text; `page_under`: the canvas painted the
// page without the paragraph over the whole page already.
void cover_old_text(ImDrawList& list, bool recognised, bool page_under, const DocumentTab& tab,
                    const PagePlacement& placement, const ShownParagraph& box, ImVec2 origin);
// The bands the commit moves while the preview sets the commit's own lines; none else.
const edit::BandChanges* moved_bands(const EditState& editing);
void draw_moved_bands(ImDrawList& list, const edit::BandChanges* moved, std::uint64_t page,
                      const engine::OpenDocument& doc, const PagePlacement& placement,
                      const ShownParagraph& box, ImVec2 view_min, ImVec2 view_max);
// The lines under the words where the preview sets the page's or the commit's own lines; none
// while it sets the rows itself.
const std::vector<edit::PageBand>* shown_underlines(const EditState& editing);
void draw_underlines(ImDrawList& list, const std::vector<edit::PageBand>* underlines,
                     std::uint64_t page, const engine::OpenDocument& doc,
                     const PagePlacement& placement);
void draw_outline(const TabView& view, const ShownParagraph& box, const edit_text::PreviewLayout& typed,
                  ImVec2 origin, ImVec2 view_min, ImVec2 view_max);

// paragraph_commit.cpp
void commit(TabView& view, const engine::OpenDocument& doc);
LeaveTyped typed_text_answer(bool escape, EditState& editing, ScreenPoint below,
                             std::uint64_t document_id);
BeforeCommit before_commit(EditState& editing, const engine::OpenDocument& doc);
bool hand_to_waiting(EditState& editing);
bool paragraph_left(bool tool, const DocumentTab& tab, const EditState& editing);
void repaint_soon(TabView& view);
void commit_if_left(bool tool, TabView& view, const engine::OpenDocument& doc);
void settle_paragraph(bool tool, TabView& view, EditState& editing, const engine::OpenDocument& doc,
                      OverflowAnswer answer, bool lost_focus);

// paragraph_notices.cpp
OverflowAnswer paragraph_notices(const DocumentTab& tab, EditState& editing,
                                 const ScreenRect& frame);

// paragraph_landing.cpp
void draw_landing(TabView& view, const engine::OpenDocument& doc);

}  // namespace folionix::ui::canvas
