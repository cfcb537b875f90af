// Letters the lines' own font can't draw, set in an installed face of its family: the words cut
// where the font stops drawing, and the face added to the page's fonts.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "base/white_space.hpp"
#include "edit/page_object.hpp"
#include "edit/text/code_line_rewrite.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/drawn_object_boxes.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/retype_context.hpp"
#include "edit/text/retype_flow.hpp"
#include "edit/text/retype_steps.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/turned_line.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "content/parse.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/name_table.hpp"
#include "fonts/subset_text.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit::retyping {


// The 2x2 inverse of a matrix's linear part applied to a page offset.
std::optional<std::pair<double, double>> to_text_space(const geom::Matrix& m, double dx,
                                                       double dy) {
    const double det = m.a * m.d - m.b * m.c;
    if (!(std::abs(det) > 1e-12))
        return std::nullopt;
    return std::pair{(dx * m.d - dy * m.c) / det, (dy * m.a - dx * m.b) / det};
}

namespace {
// The family of the lines' font as its program names it, else its PostScript name without the
// subset tag and style.
std::string family_of(const RetypeContext& c, const TextRun& run) {
    if (const auto program = reusable_font_program(c.document, c.fonts, run.font_resource)) {
        if (auto name = fonts::family_name(*program))
            return name->family;
    }
    return family_in_font_name(c.font.name);
}

// The word cut where the lines' own font stops or starts drawing its letters.
std::vector<WordPiece> word_pieces(const RetypeContext& c, std::string_view word) {
    std::vector<WordPiece> out;
    for (std::size_t pos = 0; pos < word.size();) {
        // A letter with the variation selectors after it: they choose its glyph.
        const std::string_view letter =
            word.substr(pos, base::selected_character_length(word, pos));
        pos += letter.size();
        const bool fallback = !font_draws_words(c.document, c.font_dict, c.font, letter);
        if (out.empty() || out.back().fallback != fallback)
            out.push_back({std::string(), fallback});
        out.back().text += letter;
    }
    // A word the font can't draw though it draws each letter goes to the fallback face whole.
    if (std::ranges::none_of(out, &WordPiece::fallback))
        return {{std::string(word), true}};
    return out;
}

}  // namespace

// Sets the letters of `words` the lines' font lacks in an installed face like it.
bool add_fallback(RetypeContext& c, const TextRun& run, const std::vector<std::string>& words) {
    std::map<std::string, std::vector<WordPiece>> split;
    std::vector<std::string> missing;
    for (const std::string& word : words) {
        std::vector<WordPiece> pieces = word_pieces(c, word);
        for (const WordPiece& piece : pieces) {
            if (piece.fallback && std::ranges::find(missing, piece.text) == missing.end())
                missing.push_back(piece.text);
        }
        split[word] = std::move(pieces);
    }
    std::string all;
    for (const std::string& word : missing)
        all += word + ' ';
    const auto face =
        fonts::fallback_face(face_request_for_font(family_of(c, run), c.document, c.font_dict,
                                                   run.font_name, run.font_flags, run.bold,
                                                   run.italic),
                             all);
    if (!face || !face->program)
        return false;
    auto rows = fonts::embed_text_rows(c.document, c.fonts, *face->program, face->postscript_name,
                                       missing, run.state.font_size);
    if (!rows || rows->shows.size() != missing.size())
        return false;
    FallbackWords fallback;
    fallback.resource = rows->resource;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::string& show = rows->shows[i];
        Ops ops = content::parse(cos::ByteView(reinterpret_cast<const std::uint8_t*>(show.data()),
                                               show.size()))
                      .operations;
        fallback.pieces[missing[i]] = {std::move(ops), rows->advances[i]};
    }
    fallback.words = std::move(split);
    c.fallback = std::move(fallback);
    return true;
}

}  // namespace folionix::edit::retyping
