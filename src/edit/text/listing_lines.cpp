#include "edit/text/listing_lines.hpp"

#include <cmath>
#include <optional>

#include "base/white_space.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/substitute_face.hpp"

namespace folionix::edit {
namespace {

// Wrapped prose in a typewriter face is not code: a listing has a line ending a statement or
// a block, or lines below the first indented unlike each other.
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
    return false;
}

}  // namespace

bool is_listing(const TextBlock& block, const std::vector<TextRun>& runs) {
    if (block.lines.size() < 2 || block.runs.empty())
        return false;
    for (const std::size_t r : block.runs) {
        if (r >= runs.size())
            return false;
        const TextRun& run = runs[r];
        if (substitute_face(run.font_name, run.font_flags, run.bold, run.italic).family !=
            StandardFamily::Courier)
            return false;
    }
    return reads_as_code(block, runs) &&
           detected_alignment(block, runs, block.font_size) == ParagraphAlign::Left;
}

}  // namespace folionix::edit
