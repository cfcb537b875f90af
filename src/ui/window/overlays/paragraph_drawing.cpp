// Drawing the paragraph's preview: its rows in the page's faces (ligatures and words kept in
// glyphs of their own), the caret and selection, the cover over the old text, the bands moved with
// their words and the outline.
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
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
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "i18n/arabic_shaping.hpp"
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

namespace {

constexpr ImU32 paragraph_outline_blue = IM_COL32(0x14, 0x73, 0xe6, 255);

constexpr ImU32 paragraph_selection = IM_COL32(0x14, 0x73, 0xe6, 80);

}  // namespace

ImU32 opaque(const std::array<std::uint8_t, 3>& rgb) {
    return IM_COL32(rgb[0], rgb[1], rgb[2], 255);
}

namespace {

// The ligature glyph the page's face draws for the row's letters from glyph `g` on, in one
// section (see EditorFonts::ligature): drawn at the first letter's place for them all.
std::optional<EditorFonts::Ligature> ligature_at(const LaidParagraph& laid,
                                                 const edit_text::PreviewRow& row, std::size_t g,
                                                 const EditorFonts& fonts) {
    const edit_text::PlacedGlyph& first = laid.layout.glyphs[g];
    if (first.section >= laid.job.sections.size()) return std::nullopt;
    std::u32string letters;
    for (std::size_t n = g; n < row.end && n < g + 3; ++n) {
        if (laid.layout.glyphs[n].section != first.section) break;
        letters.push_back(laid.layout.glyphs[n].code);
    }
    return fonts.ligature(letters, laid.job.sections[first.section].format);
}

// The paragraph's words shown in glyphs of their own, by the preview family of their font.
using KeptByFamily = std::map<std::string, const edit::KeptWords*, std::less<>>;

KeptByFamily kept_by_family(const EditState::KeptCodes& kept_codes) {
    KeptByFamily out;
    const auto& registered = editor_fonts().registered();
    for (const auto& [resource, words] : kept_codes) {
        if (const auto family = registered.find("res:" + resource); family != registered.end())
            out.emplace(family->second, &words);
    }
    return out;
}

// The codes of the word of the row glyph `g` starts, where the page's face of its format shows
// it in glyphs of its own (a word in small caps), and the glyph after the word; none else.
struct KeptWordAt {
    const std::vector<edit::KeptCode>* codes = nullptr;
    std::size_t end = 0;
};

KeptWordAt kept_word_at(const LaidParagraph& laid, const edit_text::PreviewRow& row, std::size_t g,
                        const KeptByFamily& kept) {
    const auto& glyphs = laid.layout.glyphs;
    const auto apart = [&](std::size_t n) {
        return glyphs[n].code == U' ' || glyphs[n].code == U'\n' || glyphs[n].code == U'\t';
    };
    if (kept.empty() || apart(g) || (g > row.first && !apart(g - 1))) return {};
    const std::size_t section = glyphs[g].section;
    if (section >= laid.job.sections.size()) return {};
    const edit_text::PreviewFormat& format = laid.job.sections[section].format;
    const auto words = kept.find(format.registered);
    if (format.family != edit_text::PreviewFamily::Registered || words == kept.end()) return {};
    std::string word;
    std::size_t end = g;
    for (; end < row.end && !apart(end) && glyphs[end].section == section; ++end)
        base::append_utf8(word, glyphs[end].code);
    // A word that goes on in another format is not the page's.
    if (end < row.end && !apart(end)) return {};
    const auto found = words->second->find(word);
    if (found == words->second->end()) return {};
    return {&found->second, end};
}

// Where glyph `g` starts such a word, draws it with its glyphs at its letters' places, as a
// re-set line writes it, and gives how many of the row's glyphs it took; 0 else.
std::size_t draw_kept_word(ImDrawList& list, const LaidParagraph& laid,
                           const edit_text::PreviewRow& row, std::size_t g,
                           const KeptByFamily& kept, const EditorFonts& fonts, ImVec2 origin) {
    const KeptWordAt word = kept_word_at(laid, row, g, kept);
    if (word.codes == nullptr) return 0;
    const auto& glyphs = laid.layout.glyphs;
    const edit_text::PreviewFormat& format = laid.job.sections[glyphs[g].section].format;
    // Each code is drawn by its own glyph, or by its character where that is its glyph; a
    // ligature whose glyph the face can't reach is left to the letters' own drawing.
    std::vector<std::optional<char32_t>> drawn;
    std::size_t characters = 0;
    for (const edit::KeptCode& code : *word.codes) {
        std::optional<char32_t> glyph = fonts.own_glyph(code.code, format);
        if (!glyph && code.ligature != 0 && fonts.face_of(code.ligature, format) == format.registered)
            glyph = code.ligature;
        if (!glyph && code.characters != 1) return 0;
        drawn.push_back(glyph);
        characters += code.characters;
    }
    if (characters != word.end - g) return 0;
    std::size_t n = g;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        // A glyph of several letters starts at the left end of their places (its last letter's
        // in a word read right to left).
        const std::size_t letters = (*word.codes)[k].characters;
        float x = glyphs[n].x;
        for (std::size_t m = n; m < n + letters && m < word.end; ++m) x = std::min(x, glyphs[m].x);
        fonts.draw(list, drawn[k].value_or(glyphs[n].code), format, origin.x + x,
                   origin.y + row.baseline - glyphs[n].rise, opaque(format.colour));
        n += letters;
    }
    return word.end - g;
}

// The glyphs of one drawing of the paragraph, prepared once for each section and character: a
// paragraph of long rows all on screen (a wide page seen whole) draws some half a million glyphs
// of a few dozen characters, and choosing a face and scaling its measures for each was most of
// the frame.
class PreparedGlyphs {
public:
    PreparedGlyphs(const EditorFonts& fonts, const LaidParagraph& laid)
        : fonts_(fonts), laid_(laid), ascii_(laid.job.sections.size() + 1) {}

    // The format of the section (a glyph of none is drawn in the default one).
    const edit_text::PreviewFormat& format(std::size_t section) const {
        static const edit_text::PreviewFormat plain{};
        return section < laid_.job.sections.size() ? laid_.job.sections[section].format : plain;
    }
    // Whether the section's face may draw ligature glyphs (see EditorFonts::ligature).
    bool ligates(std::size_t section) const {
        const edit_text::PreviewFormat& f = format(section);
        return f.family == edit_text::PreviewFamily::Registered && !f.substitute;
    }
    // A character's glyph and, once asked, its ink (see EditorFonts::ink).
    struct Prepared {
        EditorFonts::PreparedGlyph glyph;
        float ink = -1;
    };
    Prepared& get(std::size_t section, char32_t code) {
        const std::size_t slot = std::min(section, laid_.job.sections.size());
        if (code < kAscii) {
            auto& table = ascii_[slot];
            if (!table) table = std::make_unique<AsciiTable>();
            Entry& entry = (*table)[code];
            if (!entry.ready) entry = {{fonts_.prepare(code, format(section))}, true};
            return entry.glyph;
        }
        const auto key = (static_cast<std::uint64_t>(slot) << 32) | code;
        auto found = others_.find(key);
        if (found == others_.end())
            found = others_.emplace(key, Prepared{fonts_.prepare(code, format(section))}).first;
        return found->second;
    }
    float ink(Prepared& prepared) const {
        if (prepared.ink < 0) prepared.ink = fonts_.ink(*prepared.glyph.glyph);
        return prepared.ink;
    }

private:
    static constexpr char32_t kAscii = 128;
    struct Entry {
        Prepared glyph;
        bool ready = false;
    };
    using AsciiTable = std::array<Entry, kAscii>;
    const EditorFonts& fonts_;
    const LaidParagraph& laid_;
    std::vector<std::unique_ptr<AsciiTable>> ascii_;  // by section, the last for none
    std::unordered_map<std::uint64_t, Prepared> others_;
};

// The characters that draw a row's glyphs, Arabic letters joined by their presentation forms
// where the face of their format has them (0: drawn as nothing, a lam whose alef draws their
// ligature); empty for a row without Arabic letters, whose glyphs draw their own characters.
std::u32string joined_row(const LaidParagraph& laid, const edit_text::PreviewRow& row,
                          PreparedGlyphs& prepared, const EditorFonts& fonts) {
    const auto& glyphs = laid.layout.glyphs;
    const auto arabic = [](char32_t c) { return c >= 0x0600 && c < 0x0700; };
    if (std::none_of(glyphs.begin() + static_cast<std::ptrdiff_t>(row.first),
                     glyphs.begin() + static_cast<std::ptrdiff_t>(row.end),
                     [&](const edit_text::PlacedGlyph& g) { return arabic(g.code); }))
        return {};
    std::u32string codes;
    for (std::size_t g = row.first; g < row.end; ++g) codes.push_back(glyphs[g].code);
    std::u32string forms = i18n::joined_letter_forms(codes);
    const auto drawable = [&](std::size_t k) {
        return forms[k] == codes[k] ||
               fonts.draws_joined(forms[k], prepared.format(glyphs[row.first + k].section));
    };
    for (std::size_t k = 0; k < forms.size(); ++k) {
        if (forms[k] != 0) {
            if (!drawable(k)) forms[k] = codes[k];
            continue;
        }
        // A lam whose ligature the alef after it can't draw is drawn, with that alef, alone.
        std::size_t alef = k + 1;
        while (alef < forms.size() && forms[alef] == codes[alef]) ++alef;
        if (alef < forms.size() && drawable(alef)) continue;
        forms[k] = codes[k];
        if (alef < forms.size()) forms[alef] = codes[alef];
    }
    return forms;
}

// Whether the prepared glyph is too small on the screen to draw by itself (see tiny_glyphs.hpp).
bool tiny(const EditorFonts::PreparedGlyph& glyph, const PixelGrid& grid) {
    return glyph.ascent * grid.scale.y < tiny_glyph_ascent;
}

// Where tiny glyphs of the layout may land: its rows' box with a row's height about it (marks
// raised above a row, a glyph reaching past its advance).
std::optional<TinyGlyphCanvas> tiny_canvas(const LaidParagraph& laid, ImVec2 origin,
                                           const ScreenRect& view, const PixelGrid& grid) {
    float margin = 0;
    for (const edit_text::PreviewRow& row : laid.layout.rows) margin = std::max(margin, 2 * row.height);
    ImVec2 min(origin.x - margin, origin.y - margin);
    ImVec2 max(origin.x + laid.layout.width + margin, origin.y + laid.layout.height + margin);
    if (view.min.y <= view.max.y) {
        min = ImVec2(std::max(min.x, view.min.x), std::max(min.y, view.min.y));
        max = ImVec2(std::min(max.x, view.max.x), std::min(max.y, view.max.y));
    }
    return TinyGlyphCanvas::over(min, max, grid);
}

// Places the glyphs of the rows that reach into `view` into `quads`, in the order they are drawn,
// and those too small to draw by themselves on a picture, made into `picture`.
// A word the page shows in glyphs of its own is drawn straight into the list, after the glyphs
// placed before it.
void place_glyphs(ImDrawList& list, const LaidParagraph& laid, const KeptByFamily& kept,
                  ImVec2 origin, const ScreenRect& view, std::vector<EditorFonts::GlyphQuad>& quads,
                  std::optional<TinyGlyphPicture>& picture) {
    const EditorFonts& fonts = editor_fonts();
    PreparedGlyphs prepared(fonts, laid);
    const PixelGrid grid = PixelGrid::of(list);
    std::optional<TinyGlyphCanvas> canvas;
    bool canvas_tried = false;
    for (const edit_text::PreviewRow& row : laid.layout.rows) {
        // A row's raised marks and descenders stay within a row's height of its box.
        const float top = origin.y + row.top - row.height;
        const float bottom = origin.y + row.top + 2 * row.height;
        if (view.min.y <= view.max.y && (bottom < view.min.y || top > view.max.y)) continue;
        const std::u32string joined = joined_row(laid, row, prepared, fonts);
        for (std::size_t g = row.first; g < row.end; ++g) {
            if (!kept.empty()) {
                EditorFonts::draw_quads(list, quads);
                quads.clear();
                if (const std::size_t taken = draw_kept_word(list, laid, row, g, kept, fonts, origin)) {
                    g += taken - 1;
                    continue;
                }
            }
            const edit_text::PlacedGlyph& glyph = laid.layout.glyphs[g];
            char32_t code = glyph.code;
            if (!joined.empty()) {
                code = joined[g - row.first];
                if (code == 0) continue;
            } else if (prepared.ligates(glyph.section)) {
                if (const auto ligature = ligature_at(laid, row, g, fonts)) {
                    code = ligature->code;
                    g += ligature->letters - 1;
                }
            }
            PreparedGlyphs::Prepared& shape = prepared.get(glyph.section, code);
            const float x = origin.x + glyph.x;
            const float baseline = origin.y + row.baseline - glyph.rise;
            const std::uint32_t colour = opaque(prepared.format(glyph.section).colour);
            if (shape.glyph.glyph != nullptr && tiny(shape.glyph, grid)) {
                if (!canvas_tried) canvas = tiny_canvas(laid, origin, view, grid);
                canvas_tried = true;
                if (canvas) {
                    // Where the glyph's bitmap would stand, unrounded: at this size a pixel is
                    // a letter's width.
                    const float ink_top = baseline - shape.glyph.ascent;
                    canvas->add(ImVec2(x + shape.glyph.left, ink_top + shape.glyph.top),
                                ImVec2(x + shape.glyph.left + shape.glyph.width,
                                       ink_top + shape.glyph.bottom),
                                prepared.ink(shape), colour);
                    continue;
                }
            }
            if (const auto quad = fonts.place(shape.glyph, x, baseline, colour);
                quad && !fills_no_pixel(*quad, grid))
                quads.push_back(*quad);
        }
    }
    picture = canvas ? canvas->finish() : std::nullopt;
}

// The glyphs of the rows that reach into `view`, drawn from the layout's memo when it was drawn
// last at the same place, in the same view and faces, else placed anew and kept.
void draw_glyphs_again_or_anew(ImDrawList& list, const LaidParagraph& laid, ImVec2 origin,
                               const ScreenRect& view) {
    LaidParagraph::Drawn& drawn = laid.drawn;
    const std::uint64_t faces = editor_fonts().faces_shown();
    const PixelGrid grid = PixelGrid::of(list);
    const bool same = drawn.valid && drawn.origin.x == origin.x && drawn.origin.y == origin.y &&
                      drawn.view == view && drawn.grid == grid && drawn.faces == faces;
    if (same && (!drawn.tiny || draw_tiny_glyphs(list, *drawn.tiny))) {
        EditorFonts::draw_quads(list, drawn.quads);
        return;
    }
    drawn.quads.clear();
    place_glyphs(list, laid, {}, origin, view, drawn.quads, drawn.tiny);
    drawn.origin = origin;
    drawn.view = view;
    drawn.grid = grid;
    drawn.faces = faces;
    drawn.valid = true;
    if (drawn.tiny) draw_tiny_glyphs(list, *drawn.tiny);
    EditorFonts::draw_quads(list, drawn.quads);
}

}  // namespace

// Draws the rows that reach into `view` (on screen) and the caret and selection of `field` (0:
// none, a committed paragraph shown until its page is drawn): a long paragraph's rows out of the
// view would cost the frame and the renderer alike.
void draw_paragraph(ImDrawList& list, std::string_view text,
                    const std::array<std::uint8_t, 3>& colour,
                    const EditState::KeptCodes& kept_codes, const LaidParagraph& laid,
                    ImVec2 origin, ImGuiID field, const ScreenRect& view) {
    const EditorFonts& fonts = editor_fonts();
    const ImGuiInputTextState* state = field != 0 ? ImGui::GetInputTextState(field) : nullptr;
    const bool active = state != nullptr && ImGui::GetActiveID() == field;
    if (active && state->HasSelection()) {
        const int a = std::min(state->Stb.select_start, state->Stb.select_end);
        const int b = std::max(state->Stb.select_start, state->Stb.select_end);
        for (const auto& r : edit_text::selection_rects(laid.layout, byte_of_character(text, a),
                                                        byte_of_character(text, b))) {
            list.AddRectFilled(ImVec2(origin.x + r[0], origin.y + r[1]),
                               ImVec2(origin.x + r[2], origin.y + r[3]), paragraph_selection);
        }
    }
    const KeptByFamily kept = kept_by_family(kept_codes);
    fonts.begin_glyphs(list);
    if (kept.empty()) {
        draw_glyphs_again_or_anew(list, laid, origin, view);
    } else {
        // The kept words are read beside the frame and may change under the same layout.
        laid.drawn.valid = false;
        std::vector<EditorFonts::GlyphQuad> quads;
        std::optional<TinyGlyphPicture> picture;
        place_glyphs(list, laid, kept, origin, view, quads, picture);
        if (picture) draw_tiny_glyphs(list, *picture);
        EditorFonts::draw_quads(list, quads);
    }
    fonts.end_glyphs(list);
    if (!active) return;
    // The caret blinks as the toolkit's own does, and shows steadily while typing.
    const bool shown = state->CursorAnim <= 0.0f || std::fmod(state->CursorAnim, 1.20f) <= 0.80f;
    if (!shown) return;
    const edit_text::CaretPlace caret =
        edit_text::caret_place(laid.layout, byte_of_character(text, state->Stb.cursor));
    list.AddLine(ImVec2(origin.x + caret.x, origin.y + caret.top),
                 ImVec2(origin.x + caret.x, origin.y + caret.top + caret.height),
                 opaque(caret_colour(colour)), 1.0f);
}

namespace {

// The page drawn without the paragraph over `covered` and a little about it, past the window's
// edge: the old glyphs' ink reaches beyond their box (a serif's tip at a line's end), and the
// picture holds whatever else the page draws there. False until it is rendered.
bool paint_page_without_paragraph(ImDrawList& list, const DocumentTab& tab,
                                  const PagePlacement& placement, const ScreenRect& covered) {
    const ScreenRect grown{{covered.min.x - outline_grow, covered.min.y - outline_grow},
                           {covered.max.x + outline_grow, covered.max.y + outline_grow}};
    list.PushClipRect(ImVec2(tab.view_rect.min.x, tab.view_rect.min.y),
                      ImVec2(tab.view_rect.max.x, tab.view_rect.max.y), false);
    const bool painted = paint_editor_background(list, tab.tools.text_background, placement, grown);
    list.PopClipRect();
    return painted;
}

}  // namespace

// The page's old text is covered where it stood and wherever the new text reaches: by the page
// drawn without the paragraph once that is rendered, until then by a plain fill. Where the canvas
// painted that page already, under the find hits and the selection, painting it again here would
// hide them.
void cover_old_text(ImDrawList& list, bool recognised, bool page_under, const DocumentTab& tab,
                    const PagePlacement& placement, const ShownParagraph& box, ImVec2 origin) {
    const float width = box.width;
    const float height = box.height;
    const ImVec2 from(origin.x - box.left, origin.y);
    const ScreenRect covered{{from.x, from.y}, {origin.x + width, origin.y + height}};
    // Over a scan the page without the paragraph is the same picture: the text is shown on
    // the white an edit covers the scanned words with.
    if (recognised) {
        list.AddRectFilled(from, ImVec2(origin.x + width, origin.y + height),
                           IM_COL32(255, 255, 255, 255));
    } else if (!page_under && !paint_page_without_paragraph(list, tab, placement, covered)) {
        list.AddRectFilled(origin, ImVec2(origin.x + std::max(box.rect.width(), 1.0f),
                                          origin.y + std::max(box.rect.height(), 1.0f)),
                           opaque(box.backdrop));
        list.AddRectFilled(from, ImVec2(origin.x + width, origin.y + height), opaque(box.backdrop));
    }
}

// The bands behind words (a highlight, a coloured box) where the commit puts them, under the
// typed text: the page under the paragraph still paints them where the words stood, so a band
// the commit moves is covered there and drawn at its words' new place. Only while the preview
// sets the commit's own lines, so a band never stands off the words drawn over it. The page
// about the paragraph holds the bands' padding too: the clip is the view's, not the box's.
const edit::BandChanges* moved_bands(const EditState& editing) {
    if (!editing.committed || laid_lines_of(editing) != &editing.committed->lines) return nullptr;
    return &editing.committed->bands;
}

void draw_moved_bands(ImDrawList& list, const edit::BandChanges* moved, std::uint64_t page,
                      const engine::OpenDocument& doc, const PagePlacement& placement,
                      const ShownParagraph& box, ImVec2 view_min, ImVec2 view_max) {
    if (moved == nullptr) return;
    const edit::BandChanges& bands = *moved;
    if (bands.gone.empty() && bands.placed.empty()) return;
    list.PushClipRect(view_min, view_max, false);
    const auto screen = [&](const edit::PageBand& band) {
        return paragraph_on_screen(placement, doc, page, band.box);
    };
    // The page's picture smooths the band's edges into the pixels about it: the cover takes
    // those in too.
    for (const edit::PageBand& band : bands.gone) {
        const ScreenRect r = screen(band);
        list.AddRectFilled(ImVec2(std::floor(r.min.x) - 1, std::floor(r.min.y) - 1),
                           ImVec2(std::ceil(r.max.x) + 1, std::ceil(r.max.y) + 1), opaque(box.backdrop));
    }
    for (const edit::PageBand& band : bands.placed) {
        const ScreenRect r = screen(band);
        list.AddRectFilled(ImVec2(r.min.x, r.min.y), ImVec2(r.max.x, r.max.y),
                           opaque({colour_byte(band.colour[0]), colour_byte(band.colour[1]),
                                   colour_byte(band.colour[2])}));
    }
    list.PopClipRect();
}

const std::vector<edit::PageBand>* shown_underlines(const EditState& editing) {
    const std::vector<edit::LaidLine>* laid = laid_lines_of(editing);
    if (laid == nullptr) return nullptr;
    if (editing.source && laid == &editing.source->lines) return &editing.underlines;
    if (editing.committed && laid == &editing.committed->lines) return &editing.committed->underlines;
    return nullptr;
}

// Each at least a pixel high, as the page's picture shows a hairline.
void draw_underlines(ImDrawList& list, const std::vector<edit::PageBand>* underlines,
                     std::uint64_t page, const engine::OpenDocument& doc,
                     const PagePlacement& placement) {
    if (underlines == nullptr) return;
    for (const edit::PageBand& line : *underlines) {
        const ScreenRect r = paragraph_on_screen(placement, doc, page, line.box);
        const float bottom = std::max(r.max.y, r.min.y + 1.0f);
        list.AddRectFilled(ImVec2(r.min.x, r.min.y), ImVec2(r.max.x, bottom),
                           opaque({colour_byte(line.colour[0]), colour_byte(line.colour[1]),
                                   colour_byte(line.colour[2])}));
    }
}

// The outline around what the text reaches. Just outside it the pointer shows that the box is
// held there to be moved, unless a change waits: then a press there does not pick the paragraph up.
void draw_outline(const TabView& view, const ShownParagraph& box, const edit_text::PreviewLayout& typed,
                  ImVec2 origin, ImVec2 view_min, ImVec2 view_max) {
    const float width = std::max(box.width, typed.width);
    const float height = std::max(box.height, typed.height);
    const float left = std::max(box.left, left_reach(typed));
    // Drawn with the paragraph's window, past its edge but inside the view, so that what stands
    // over the paragraph (the tool palette) stands over its outline too.
    ImDrawList& front = *ImGui::GetWindowDrawList();
    front.PushClipRect(view_min, view_max, false);
    front.AddRect(ImVec2(origin.x - left - outline_grow, origin.y - outline_grow),
                  ImVec2(origin.x + width + outline_grow, origin.y + height + outline_grow),
                  paragraph_outline_blue, 0, 0, paragraph_outline_width);
    front.PopClipRect();
    const ScreenRect outline{{origin.x - left - 2, origin.y - 2}, {origin.x + width + 2, origin.y + height + 2}};
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (!edit_text::edit_changed(view.text_edit) &&
        in_paragraph_move_band(outline, {pointer.x, pointer.y}))
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
}

}  // namespace folionix::ui::canvas
