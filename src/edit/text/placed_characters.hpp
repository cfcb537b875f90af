// The visible characters of a paragraph with where the page draws them, and how the words of a
// paragraph moved between two layouts of it, so that what the producer drew over or under
// words (link areas, underlines) can follow them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// One character drawn along the page's x axis: its advance from x0 to x1 on its baseline.
struct PlacedCharacter {
    char32_t code_point = 0;
    double x0 = 0;
    double x1 = 0;
    double baseline = 0;
    double size = 0;
    std::size_t line = 0;  // counted over every block given, in order
    bool word_start = false;  // first of a line, or after a space or a gap
};

// The non-space characters of the blocks' lines, in order. Runs drawn in another direction, or
// whose characters carry no places, are left out.
std::vector<PlacedCharacter> placed_characters(std::span<const TextBlock* const> blocks,
                                               const std::vector<TextRun>& runs);

// Where a stretch of the old characters stands now: one piece per new line, each with the
// extent its characters had and have.
struct MovedPiece {
    double old_x0 = 0, old_x1 = 0, old_baseline = 0;
    double new_x0 = 0, new_x1 = 0, new_baseline = 0;
};

// The old and new characters of a paragraph and which new one each old one stays as.
struct CharacterMoves {
    std::vector<PlacedCharacter> before;
    std::vector<PlacedCharacter> after;
    std::vector<std::optional<std::size_t>> to;

    // The old characters (indices into `before`) whose advance's middle lies in [x0, x1] and
    // whose middle height, a third of the size above the baseline, in [y0, y1].
    std::vector<std::size_t> covered(double x0, double y0, double x1, double y1) const;

    // Where the given old characters stand now; empty when none of them survives.
    std::vector<MovedPiece> pieces(std::span<const std::size_t> old_indices) const;
};

CharacterMoves character_moves(std::vector<PlacedCharacter> before,
                               std::vector<PlacedCharacter> after);

// Whether a piece stands where its characters stood.
bool unmoved(std::span<const MovedPiece> pieces);

}  // namespace folionix::edit
