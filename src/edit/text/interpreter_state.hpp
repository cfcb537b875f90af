#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "fonts/pdf_font.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The part of the graphics and text state that matters for reading text: what q saves and Q
// restores, and what every record of a shown text carries a copy of.
struct TextState {
    // The operations that set the fill colour, kept as met so that a rewrite can restate them.
    std::vector<content::Operation> fill_colour_ops;
    std::optional<std::string> font_resource;    // the Tf name's bytes
    std::shared_ptr<const fonts::PdfFont> font;  // present exactly when font_resource is
    std::optional<std::string> fallback_font;    // set for the editor's own Type3 fallback fonts
    std::optional<std::string> base_font;        // the font dictionary's BaseFont, when it has one
    geom::Matrix ctm;
    double font_size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    double leading = 0;
    double rise = 0;
    std::int64_t render_mode = 0;  // -1 when Tr's operand was not a whole number
};

// A hostile page of nothing but q would otherwise copy a whole state per byte.
inline constexpr std::size_t kMaxSavedStates = 4096;

struct InterpreterState {
    TextState current;
    std::vector<TextState> saved;
    std::vector<std::optional<std::size_t>> open_marks;
    // Which visit of a form this walk reads, from 1 (0: the page's own content). A block mark
    // is the index of its BDC in the content walked: two forms, or two visits of one, would
    // otherwise give their paragraphs one mark.
    std::size_t form_visit = 0;
    // The page's block-level structure elements by marked-content id (see structure_blocks),
    // when the walk reads a page's own content.
    const std::map<std::int64_t, std::optional<std::size_t>>* structure_blocks = nullptr;
    // q beyond the cap, not pushed; as many Q are then dropped so that pairs still match.
    std::uint64_t dropped_saves = 0;
};

// Fonts by resource name, loaded once per resource dictionary.
struct CachedFont {
    std::shared_ptr<const fonts::PdfFont> font;
    std::optional<std::string> fallback_font;
    std::optional<std::string> base_font;
};
using FontCache = std::unordered_map<std::string, CachedFont>;

// A Do met during the walk, with the state in force there.
struct XObjectUse {
    std::string name;
    std::size_t op_index = 0;
    TextState state;
};

using Box = std::array<double, 4>;  // min x, min y, max x, max y
using PagePoint = std::array<double, 2>;

// One text-showing operation as read: what it shows, where, in which state.
struct ShownText {
    std::optional<std::size_t> block_mark;
    std::vector<std::size_t> extra_ops;
    TextState state;
    TextState bt_state;
    std::string text;
    std::vector<Box> glyph_boxes;
    // Where each character of `text` starts on the baseline, and where the last one ends (page
    // space): the caret's places. Empty when the text is not the glyphs' own (ActualText).
    std::vector<PagePoint> char_origins;
    PagePoint text_end{};
    std::string font_resource;
    std::string font_name;
    std::optional<std::string> fallback_font;
    std::size_t op_index = 0;
    std::uint64_t code_count = 0;
    double advance = 0;
    double gap_before = 0;
    // How wide, per unit of the font size, a gap from the text before this show must be to read
    // as a word space: as inside a show, by the font's own space.
    double word_gap_share = 0.2;
    geom::Matrix text_matrix;
    geom::Matrix line_matrix;
    std::size_t text_object = 0;
    std::uint64_t bt_count = 0;
    Box bounds{};
    Box line_extent{};
    PagePoint origin{};
    PagePoint end_point{};
    double page_font_size = 0;
    bool bold = false;
    bool italic = false;
    bool turned_glyphs = false;  // a Type 3 font's glyphs, set upright by a mirrored matrix
    // The show's character spacing stands for word gaps between its few glyphs, not for
    // spacing of its letters.
    bool spacing_is_word_gaps = false;
    std::uint32_t font_flags = 0;  // the font descriptor's Flags
    bool fixed_pitch = false;      // the font's glyphs all as wide, by its flag or its widths
    bool indic = false;
    bool all_mapped = true;
    bool rtl_actual_text = false;
    bool from_actual_text = false;
};

}  // namespace folionix::edit
