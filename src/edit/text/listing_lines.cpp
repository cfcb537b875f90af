#include "edit/text/listing_lines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/white_space.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/laid_lines.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/substitute_face.hpp"

namespace folionix::edit {
namespace {

// How far right the column the block stands in reaches in the block's face: the longest line
// set in it at or right of the block's left edge, on any block of the page.
double column_right(const TextBlock& block, const std::vector<TextRun>& runs) {
    double right = block.bounds[0];
    for (const TextRun& run : runs) {
        if (run.font_name != block.font_name || std::abs(run.font_size - block.font_size) > 0.01 ||
            run.bounds[0] < block.bounds[0] - 0.5 * block.font_size ||
            run.bounds[0] >= block.bounds[2])
            continue;
        right = std::max(right, ink_end(run));
    }
    return right;
}

// Wrapped text breaks a line only where the next word no longer fits: a line that stops short
// of the column's right edge by more than a space and the next line's first word was ended by
// its writer, as each source line of a listing is. The face is fixed-pitch, so a space is as
// wide as any letter.
bool has_written_break(const TextBlock& block, const std::vector<TextRun>& runs) {
    const std::vector<LaidLine> lines = laid_lines(block, runs);
    const double right = column_right(block, runs);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::vector<LaidChar>& next = lines[i + 1].chars;
        if (lines[i].chars.empty() || next.empty())
            continue;
        const double pitch = next.front().x1 - next.front().x0;
        std::size_t word_end = 0;
        while (word_end + 1 < next.size() &&
               next[word_end + 1].x0 - next[word_end].x1 < 0.5 * pitch)
            ++word_end;
        const double word = next[word_end].x1 - next.front().x0;
        if (lines[i].chars.back().x1 + pitch + word < right - 0.5 * pitch)
            return true;
    }
    return false;
}

// Wrapped prose in a typewriter face is not code: a listing has a line ending a statement or
// a block, lines below the first indented unlike each other, or a line its writer ended.
bool reads_as_code(const TextBlock& block, const std::vector<TextRun>& runs) {
    std::size_t from = 0;
    while (from <= block.layout_text.size()) {
        const std::size_t end = std::min(block.layout_text.find('\n', from), block.layout_text.size());
        const std::string_view line =
            base::trim_white_space(std::string_view(block.layout_text).substr(from, end - from));
        if (!line.empty() && (line.back() == ';' || line.back() == '{' || line.back() == '}'))
            return true;
        from = end + 1;
    }
    std::optional<double> indent;
    for (std::size_t i = 1; i < block.lines.size(); ++i) {
        if (block.lines[i].empty() || block.lines[i].front() >= runs.size())
            continue;
        const double x = runs[block.lines[i].front()].bounds[0];
        if (indent && std::abs(x - *indent) > 0.5 * block.font_size)
            return true;
        indent = x;
    }
    return has_written_break(block, runs);
}

// Every run in a fixed-pitch face and the lines flush left: what a listing's lines are, whatever
// their shape.
bool fixed_pitch_left(const TextBlock& block, const std::vector<TextRun>& runs) {
    if (block.lines.empty() || block.runs.empty())
        return false;
    for (const std::size_t r : block.runs) {
        if (r >= runs.size())
            return false;
        const TextRun& run = runs[r];
        if (!run.fixed_pitch &&
            substitute_face(run.font_name, run.font_flags, run.bold, run.italic).family !=
                StandardFamily::Courier)
            return false;
    }
    for (const auto& line : block.lines) {
        if (line.empty())
            return false;
    }
    return detected_alignment(block, runs, block.font_size) == ParagraphAlign::Left;
}

double first_baseline(const TextBlock& block, const std::vector<TextRun>& runs) {
    return runs[block.lines.front().front()].origin[1];
}

double last_baseline(const TextBlock& block, const std::vector<TextRun>& runs) {
    return runs[block.lines.back().front()].origin[1];
}

// The block's line pitch; none for a single line.
std::optional<double> own_pitch(const TextBlock& block, const std::vector<TextRun>& runs) {
    if (block.lines.size() < 2)
        return std::nullopt;
    return (first_baseline(block, runs) - last_baseline(block, runs)) /
           static_cast<double>(block.lines.size() - 1);
}

// Whether `next`'s lines follow on from `from`'s, a listing's set `pitch` apart: the line just
// below its last or just above its first, in the same column and size, at the same pitch.
bool continues(const TextBlock& from, const TextBlock& next, double pitch,
               const std::vector<TextRun>& runs) {
    // Lines of one column start within a line's length of one another, however indented; the
    // next column starts past the longest line of this one.
    const double reach = std::max(from.bounds[2] - from.bounds[0], next.bounds[2] - next.bounds[0]);
    if (std::abs(next.font_size - from.font_size) > 0.01 ||
        std::abs(next.bounds[0] - from.bounds[0]) >= reach)
        return false;
    const double slack = 0.1 * from.font_size;
    const bool below =
        std::abs(last_baseline(from, runs) - pitch - first_baseline(next, runs)) < slack;
    const bool above =
        std::abs(first_baseline(from, runs) + pitch - last_baseline(next, runs)) < slack;
    if (!below && !above)
        return false;
    const std::optional<double> its = own_pitch(next, runs);
    return !its || std::abs(*its - pitch) < slack;
}

}  // namespace

bool is_listing(const std::vector<TextBlock>& blocks, std::size_t index,
                const std::vector<TextRun>& runs) {
    if (index >= blocks.size() || !fixed_pitch_left(blocks[index], runs))
        return false;
    std::vector<bool> fixed(blocks.size(), false);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        fixed[i] = i == index || fixed_pitch_left(blocks[i], runs);
    // Blocks that read as code themselves, then those that continue them, at their pitch: the
    // longest line of a column shows no break of its writer, and a one-line block none at all.
    std::vector<std::optional<double>> pitch(blocks.size());
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!fixed[i] || blocks[i].lines.size() < 2 || !reads_as_code(blocks[i], runs))
            continue;
        if (i == index)
            return true;
        pitch[i] = own_pitch(blocks[i], runs);
        found.push_back(i);
    }
    while (!found.empty()) {
        const std::size_t from = found.back();
        found.pop_back();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (!fixed[i] || pitch[i] || !continues(blocks[from], blocks[i], *pitch[from], runs))
                continue;
            if (i == index)
                return true;
            pitch[i] = pitch[from];
            found.push_back(i);
        }
    }
    return false;
}

}  // namespace folionix::edit
