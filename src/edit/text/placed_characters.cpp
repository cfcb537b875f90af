/*
 * Turns text runs into visible characters with page positions, then tells where a stretch of one
 * layout's characters stands in another layout. placed_characters runs once per layout, and
 * character_moves pairs the two results. On that pairing, covered picks old characters by
 * rectangle, pieces turns them into old and new extents, and unmoved judges those extents. The
 * steps share indices into the before and after vectors, so neither may be reordered once matched.
 */
#include "edit/text/placed_characters.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/text_diff.hpp"

namespace folionix::edit {
namespace {

// More word changes than this between the two layouts are not one typed change; the common
// beginning and end still follow.
constexpr std::size_t kMaxWordChanges = 256;

// Ranges are half-open: five characters with word starts at 0 and 3 give [0, 3) and [3, 5). Index
// 0 opens a range whatever its flag, so back() never meets an empty vector.
std::vector<std::pair<std::size_t, std::size_t>> word_ranges(
    const std::vector<PlacedCharacter>& chars) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || chars[i].word_start)
            out.emplace_back(i, i + 1);
        else
            out.back().second = i + 1;
    }
    return out;
}

bool along_page_x(const TextRun& run) {
    const geom::Matrix& m = run.ctm;
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    // The length test comes before the division, so a collapsed matrix can't divide by zero. A
    // direction of (1, 0.0005) passes; (1, 0.002) or a leftward one fails.
    return std::isfinite(length) && length > 1e-9 && x > 0 && std::abs(y / length) < 0.001;
}

void append_run(const TextRun& run, std::size_t line, std::vector<PlacedCharacter>& out) {
    if (!along_page_x(run))
        return;
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < run.text.size();) {
        const base::Utf8Step step = base::next_utf8(run.text, pos);
        chars.push_back(step.code_point);
        // Advancing by at least one byte ends the loop even if a step reports length zero.
        pos += std::max<std::size_t>(step.length, 1);
    }
    // Origins are looked up by character index, so with unequal counts letters would get other
    // letters' places; the whole run is dropped.
    if (chars.size() != run.char_origins.size())
        return;
    bool after_space = true;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (base::is_white_space(chars[k])) {
            after_space = true;
            continue;
        }
        const bool word_start = after_space;
        after_space = false;
        const PagePoint at = run.char_origins[k];
        // Spaces still have origins, so a letter before a space ends where the space begins.
        // Origins 10 and 16 with text_end at 21 give 10 to 16 and 16 to 21.
        const PagePoint end = k + 1 < chars.size() ? run.char_origins[k + 1] : run.text_end;
        if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(end[0]))
            continue;
        out.push_back({chars[k], std::min(at[0], end[0]), std::max(at[0], end[0]), at[1],
                       run.font_size, line, word_start});
    }
}

}  // namespace

std::vector<PlacedCharacter> placed_characters(std::span<const TextBlock* const> blocks,
                                               const std::vector<TextRun>& runs) {
    std::vector<PlacedCharacter> out;
    std::size_t line = 0;
    for (const TextBlock* block : blocks) {
        for (const std::vector<std::size_t>& indices : block->lines) {
            const std::size_t start = out.size();
            for (const std::size_t r : indices) {
                if (r < runs.size())
                    append_run(runs[r], line, out);
            }
            // A line's runs need not come left to right in the content.
            std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                             [](const PlacedCharacter& a, const PlacedCharacter& b) {
                                 return a.x0 < b.x0;
                             });
            // Sorting can bring a character from inside a word to the front, so the flag is set
            // again here; the test skips lines that gave no characters.
            if (start < out.size())
                out[start].word_start = true;
            // Lines without characters are counted too, so numbers follow the blocks' lines.
            ++line;
        }
    }
    return out;
}

std::vector<std::size_t> CharacterMoves::covered(double x0, double y0, double x1,
                                                 double y1) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const PlacedCharacter& c = before[i];
        const double mx = (c.x0 + c.x1) / 2;
        // A character from 10 to 16 on baseline 100 at size 12 is tested at the point (13, 104);
        // edges count as inside.
        const double my = c.baseline + c.size / 3;
        if (mx >= x0 && mx <= x1 && my >= y0 && my <= y1)
            out.push_back(i);
    }
    return out;
}

std::vector<MovedPiece> CharacterMoves::pieces(std::span<const std::size_t> old_indices) const {
    std::vector<MovedPiece> out;
    std::optional<std::size_t> line;
    for (const std::size_t i : old_indices) {
        // A character with no match is passed over without ending the current piece. Reading to[i]
        // relies on one entry per old character.
        if (i >= before.size() || !to[i] || *to[i] >= after.size())
            continue;
        const PlacedCharacter& o = before[i];
        const PlacedCharacter& n = after[*to[i]];
        // Only the latest piece's line is compared, so indices should come in text order. A piece
        // keeps its first character's baselines; later ones only widen the extents.
        if (!line || n.line != *line) {
            out.push_back({o.x0, o.x1, o.baseline, n.x0, n.x1, n.baseline});
            line = n.line;
            continue;
        }
        MovedPiece& piece = out.back();
        piece.old_x0 = std::min(piece.old_x0, o.x0);
        piece.old_x1 = std::max(piece.old_x1, o.x1);
        piece.new_x0 = std::min(piece.new_x0, n.x0);
        piece.new_x1 = std::max(piece.new_x1, n.x1);
    }
    return out;
}

CharacterMoves character_moves(std::vector<PlacedCharacter> before,
                               std::vector<PlacedCharacter> after) {
    CharacterMoves moves{std::move(before), std::move(after), {}};
    std::vector<char32_t> old_chars, new_chars;
    for (const PlacedCharacter& c : moves.before)
        old_chars.push_back(c.code_point);
    for (const PlacedCharacter& c : moves.after)
        new_chars.push_back(c.code_point);
    // One code point was pushed per placed character, so the word ranges index both lists alike.
    moves.to = matched_characters(old_chars, word_ranges(moves.before), new_chars,
                                  word_ranges(moves.after), kMaxWordChanges);
    return moves;
}

bool unmoved(std::span<const MovedPiece> pieces) {
    constexpr double kSame = 0.01;
    // No surviving piece, or more than one, counts as moved. A shift from 72 to 72.004 is still
    // unmoved.
    return pieces.size() == 1 && std::abs(pieces[0].old_x0 - pieces[0].new_x0) < kSame &&
           std::abs(pieces[0].old_x1 - pieces[0].new_x1) < kSame &&
           std::abs(pieces[0].old_baseline - pieces[0].new_baseline) < kSame;
}

}  // namespace folionix::edit
