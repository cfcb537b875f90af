#include "edit/text/visible_edge.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::edit {

double line_visible_right(const TextBlock& block, std::size_t line,
                          const std::vector<TextRun>& runs) {
    if (line >= block.lines.size() || block.lines[line].empty() ||
        block.lines[line].back() >= runs.size())
        return block.bounds[2];
    const TextRun& last = runs[block.lines[line].back()];
    std::size_t characters = 0, trailing_from = 0;
    for (std::size_t i = 0; i < last.text.size(); ++i) {
        if ((static_cast<unsigned char>(last.text[i]) & 0xC0) == 0x80)
            continue;
        if (last.text[i] != ' ')
            trailing_from = characters + 1;
        ++characters;
    }
    // Only a turned-free run whose places follow its characters says where its spaces start.
    const bool spaces_at_end = trailing_from > 0 && trailing_from < characters;
    if (!spaces_at_end || last.char_origins.size() < characters)
        return last.bounds[2];
    const double end = last.char_origins[trailing_from][0];
    return std::isfinite(end) && end > last.bounds[0] ? std::min(end, last.bounds[2])
                                                      : last.bounds[2];
}

TextBlock ending_at_last_glyph(const TextBlock& block, const std::vector<TextRun>& runs) {
    TextBlock out = block;
    double right = -1e300;
    for (std::size_t line = 0; line < block.lines.size(); ++line)
        right = std::max(right, line_visible_right(block, line, runs));
    if (std::isfinite(right) && right > block.bounds[0] && right < block.bounds[2])
        out.bounds[2] = right;
    return out;
}

}  // namespace folionix::edit
