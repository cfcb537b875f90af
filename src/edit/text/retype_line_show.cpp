// The operations that show a retyped line: one TJ with its spaces widened and its fallback
// letters selected around their words, where each letter starts, and whether an old line's
// shows can be rewritten in place.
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

namespace {

// The operations that show the line, `extras[n]` page units added after its `n`th space: one
// TJ, with the fallback face selected around each of its words. On a line turned over for its
// font's turned glyphs, with where the show starts known, the fallback's letters get a text
// matrix of their own set upright at their place, and the line's matrix is put back after them.
std::optional<Ops> unfitted_line_show(const RetypeContext& c, const TextRun& run,
                                      std::string_view text, const std::vector<double>& extras,
                                      const std::optional<ShowStart>& start) {
    const TextRunState& s = run.state;
    const bool turned = run.turned_glyphs && start;
    const double letters = s.letter_spacing() + c.letter_fit;  // the Tc line_show sets
    double pen = 0;      // text space from the show's start, while turned
    bool set_upright = false;
    const double per_unit = s.font_size * s.horizontal_scale * c.x_scale / 1000;
    if (!(per_unit > 0) ||
        extras.size() != static_cast<std::size_t>(std::ranges::count(text, ' ')))
        return std::nullopt;
    // Plain spacing in a font with a space glyph is one string.
    if (c.space_bytes && !c.fallback &&
        std::ranges::all_of(extras, [&](double e) { return std::abs(e / per_unit) < 1e-3; }) &&
        c.kept.gaps_width(c.font, text, s.font_size, letters) == 0) {
        if (auto bytes = c.kept.encode_words(c.font, text, *c.space_bytes))
            return Ops{content::Operation::make("Tj", {cos::Object::string(*bytes)})};
    }
    Ops ops;
    cos::Array array;
    const auto flush = [&] {
        if (turned)
            pen += shown_advance(c.font, s, letters, array);
        if (!array.empty())
            ops.push_back(content::Operation::make("TJ", {cos::Object(std::move(array))}));
        array = cos::Array{};
    };
    std::size_t from = 0;
    for (std::size_t n = 0; from <= text.size(); ++n) {
        const std::size_t space = text.find(' ', from);
        const bool last = space == std::string_view::npos;
        const std::string_view word = text.substr(from, last ? text.size() - from : space - from);
        const auto fallback =
            c.fallback ? c.fallback->words.find(std::string(word)) : decltype(c.fallback->words.end()){};
        if (c.fallback && fallback != c.fallback->words.end()) {
            for (const WordPiece& piece : fallback->second) {
                if (!piece.fallback) {
                    auto bytes = c.font.encode_text(piece.text);
                    if (!bytes)
                        return std::nullopt;
                    array.push_back(cos::Object::string(*bytes));
                    continue;
                }
                flush();
                const auto& [shows, advance] = c.fallback->pieces.at(piece.text);
                if (turned)
                    ops.push_back(text_matrix_at(start->text, pen, true));
                // At the run's size exactly: the text after the line, in the same object,
                // goes on in the font and size set back here.
                ops.push_back(content::Operation::make(
                    "Tf", {cos::Object::name(c.fallback->resource), state_number(s.font_size)}));
                ops.insert(ops.end(), shows.begin(), shows.end());
                ops.push_back(content::Operation::make(
                    "Tf", {cos::Object::name(run.font_resource), state_number(s.font_size)}));
                if (turned) {
                    pen += (advance * s.font_size +
                            letters * static_cast<double>(std::ranges::count_if(
                                          piece.text, [](char ch) {
                                              return (static_cast<unsigned char>(ch) & 0xC0) !=
                                                     0x80;
                                          }))) *
                           s.horizontal_scale;
                    ops.push_back(text_matrix_at(start->text, pen, false));
                    set_upright = true;
                }
            }
        } else if (!word.empty()) {
            auto bytes = c.kept.encode_word(c.font, word);
            if (!bytes)
                return std::nullopt;
            if (c.kept.has_gaps(word)) {
                // The word's glyphs one by one, each pair as far apart as the page set it.
                std::size_t at = 0;
                std::size_t pair = 0;
                for (const fonts::ShownCode& code : c.font.split_codes(*bytes)) {
                    if (at > 0) {
                        const double gap = c.kept.extra_gap(word, pair++, s.font_size, letters);
                        if (gap != 0)
                            array.push_back(content_number(-1000 * gap / s.font_size));
                    }
                    const auto length = static_cast<std::size_t>(code.length);
                    array.push_back(cos::Object::string(bytes->substr(at, length)));
                    at += length;
                }
            } else {
                array.push_back(cos::Object::string(*bytes));
            }
        }
        if (last)
            break;
        const double stretch = -extras[n] / per_unit;
        if (c.space_bytes) {
            array.push_back(cos::Object::string(*c.space_bytes));
            if (stretch != 0)
                array.push_back(content_number(stretch));
        } else {
            // A font without a space glyph moves by a space's advance instead.
            array.push_back(content_number(-1000 * c.space + stretch -
                                           1000 * (s.letter_spacing() + c.letter_fit + s.word_spacing) /
                                               s.font_size));
        }
        from = space + 1;
    }
    flush();
    if (set_upright) {
        const Ops back = line_matrix_back(*start, pen, s);
        ops.insert(ops.end(), back.begin(), back.end());
    }
    return ops;
}

}  // namespace

// The line's show, its letters fitted as the producer fitted them and spaced as its run spaces
// them: the character spacing changed around it and put back after it, for the operations that
// follow.
std::optional<Ops> line_show(const RetypeContext& c, const TextRun& run, std::string_view text,
                             const std::vector<double>& extras,
                             const std::optional<ShowStart>& start) {
    auto ops = unfitted_line_show(c, run, text, extras, start);
    const double in_force = run.state.char_spacing;
    const double letters = run.state.letter_spacing() + c.letter_fit;
    if (!ops || letters == in_force)
        return ops;
    ops->insert(ops->begin(), content::Operation::make("Tc", {content_number(letters)}));
    ops->push_back(content::Operation::make("Tc", {content_number(in_force)}));
    return ops;
}

// Where the show of `text` (as `line_show` writes it, from page x `start`) starts each character
// but its spaces: the width of the text before it, and the extras of the spaces passed.
std::vector<double> letter_starts(const RetypeContext& c, const TextRun& run, std::string_view text,
                                  const std::vector<double>& extras, double start) {
    std::vector<double> out;
    double added = 0;
    std::size_t spaces = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(base::next_utf8(text, at).length, 1);
        if (text[at] == ' ') {
            added += spaces < extras.size() ? extras[spaces] : 0;
            ++spaces;
            at += length;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const auto kept = c.kept.words.find(text.substr(at, end - at));
        if (kept == c.kept.words.end()) {
            out.push_back(start + natural_width(c, run, text.substr(0, at)) + added);
            at += length;
            continue;
        }
        // A word in glyphs of its own: each letter starts where its code does.
        const TextRunState& s = run.state;
        const double word_start = start + natural_width(c, run, text.substr(0, at)) + added;
        double advance = 0;  // text space
        for (const fonts::ShownCode& code : c.font.split_codes(kept->second)) {
            const std::string letters = c.font.code_text(code.code).value_or(" ");
            for (std::size_t n = 0; n < letters.size();
                 n += std::max<std::size_t>(base::next_utf8(letters, n).length, 1))
                out.push_back(word_start + advance * s.horizontal_scale * c.x_scale);
            advance +=
                c.font.glyph_width(code.code) * s.font_size + s.letter_spacing() + c.letter_fit;
        }
        at = end;
    }
    return out;
}

// Where the page starts each character of a line it keeps, but its spaces; none when the run
// holds other characters than `text`.
std::vector<double> kept_letter_starts(const TextRun& run, std::string_view text) {
    std::vector<double> out;
    std::size_t n = 0;
    for (std::size_t at = 0; at < run.text.size(); ++n) {
        const base::Utf8Step step = base::next_utf8(run.text, at);
        if (!base::is_white_space(step.code_point)) {
            // Right-to-left text keeps where each logical character is drawn instead.
            if (n < run.char_origins.size())
                out.push_back(run.char_origins[n][0]);
            else if (run.char_origins.empty() && n < run.logical_spans.size())
                out.push_back(run.logical_spans[n][0]);
            else
                return {};
        }
        at += std::max<std::size_t>(step.length, 1);
    }
    const auto letters = std::ranges::count_if(text, [&](char ch) {
        return ch != ' ' && ch != '\t' && (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    });
    if (static_cast<std::size_t>(letters) != out.size())
        return {};
    return out;
}

// The run's show operations; marks of marked content among its operations stay.
std::vector<std::size_t> show_operations(const RetypeContext& c, const TextRun& run) {
    std::vector<std::size_t> out;
    for (const std::size_t op : run.operations) {
        if (op < c.page.operations.size() && op_shows_text(c.page.operations[op].op))
            out.push_back(op);
    }
    std::ranges::sort(out);
    return out;
}

namespace {
// What may stand between two pieces of one run: the end of one text object and the start of the
// next, with its place, the run's own font and the state saved and set again around it. Anything
// else there (another font, whose spaces may have joined the run, marked content, a clip, a
// drawing) belongs to the page between the pieces.
bool between_pieces(const content::Operation& op, const TextRun& run) {
    static constexpr std::string_view kKept[] = {
        "BT", "ET", "Td", "TD", "Tm", "T*", "Tc", "Tw", "Tz", "TL", "Ts", "Tr", "q", "Q",
        "g",  "rg", "k",  "G",  "RG", "K",  "cs", "CS", "sc", "scn", "SC", "SCN"};
    if (op.op == "Tf") {
        const auto name = op.operands.empty() ? std::nullopt : op.operands.front().as_name();
        return name && *name == run.font_resource;
    }
    return std::ranges::find(kKept, op.op) != std::end(kKept);
}

}  // namespace

// The run is one stretch of show operations, no other text shown among them, whose end no later
// show continues from. Its pieces may sit in text objects of their own, as office exports write
// each stretch between two break points: the new line is shown from the first piece, whose
// place and state are the line's, and the later pieces are left without text.
bool rewritable(const RetypeContext& c, const TextRun& run) {
    if (run.operations.empty())
        return false;
    const auto [low, high] = std::ranges::minmax(run.operations);
    const std::set<std::size_t> own(run.operations.begin(), run.operations.end());
    const auto& ops = c.page.operations;
    if (high >= ops.size())
        return false;
    // Moves between the run's pieces stay: only the shows change, so the line matrix goes on
    // exactly as before.
    // Only the first show may move to the next line itself (' and "): the move is kept before
    // the new show.
    const auto crosses_objects = [&] {
        for (std::size_t i = low; i <= high; ++i) {
            if (!own.contains(i) && (ops[i].op == "BT" || ops[i].op == "ET" || ops[i].op == "Tf"))
                return true;
        }
        return false;
    };
    // A run that marks a stretch of its own (an ActualText over a ligature) keeps its shows in
    // one text object: the new show, put where the first piece was, would take the mark.
    const bool marks_own_text = std::ranges::any_of(run.operations, [&](std::size_t i) {
        return ops[i].op == "BDC" || ops[i].op == "BMC" || ops[i].op == "EMC";
    });
    const bool in_pieces = crosses_objects();
    if (in_pieces && marks_own_text)
        return false;
    for (std::size_t i = low; i <= high; ++i) {
        const std::string_view op = ops[i].op;
        if (own.contains(i) ? (i != low && (op == "'" || op == "\""))
                            : (op_shows_text(op) || (in_pieces && !between_pieces(ops[i], run))))
            return false;
    }
    for (std::size_t i = high + 1; i < ops.size(); ++i) {
        if (op_positions_text(ops[i].op) || ops[i].op == "'" || ops[i].op == "\"")
            return true;
        if (op_shows_text(ops[i].op))
            return false;
    }
    return true;
}

}  // namespace folionix::edit::retyping
