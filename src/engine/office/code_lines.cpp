#include "engine/office/code_lines.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::engine::office {
namespace {

// A piece of a line of code with each wide gap the page leaves in it as that many spaces.
std::string spaced_piece(const Span& span) {
    const TextRun& run = *span.run;
    const std::string_view text = span_text(span);
    const double pitch = code_character_pitch(run);
    std::string out;
    std::size_t from = 0;
    for (const TextRun::WideGap& gap : run.wide_gaps) {
        if (gap.at > text.size() || gap.at < from) continue;
        // The extraction put one space where the gap is.
        const std::size_t end = gap.at > from && text[gap.at - 1] == ' ' ? gap.at - 1 : gap.at;
        out.append(text.substr(from, end - from));
        const std::string spaces = code_columns(gap.to - gap.from, pitch);
        out += spaces.empty() ? " " : spaces;
        from = gap.at;
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

bool is_code_line(const Block& block) {
    if (block.spans.empty() || block.heading != 0) return false;
    const std::uint32_t line = block.spans.front().run->line;
    return std::ranges::all_of(block.spans, [&](const Span& span) {
        return span.run->typeface == "Courier New" && span.run->line == line;
    });
}

double code_character_pitch(const TextRun& run) {
    double width = run.x1 - run.x0;
    for (const TextRun::WideGap& gap : run.wide_gaps) width -= gap.to - gap.from;
    const auto characters = std::ranges::count_if(
        run.text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    const auto counted = characters - static_cast<std::ptrdiff_t>(run.wide_gaps.size());
    return counted > 0 ? width / static_cast<double>(counted) : 0;
}

std::string code_columns(double gap, double pitch) {
    // A gap of hundreds of columns is no listing's.
    constexpr double kWidestGap = 200;
    const double columns = pitch > 0 ? gap / pitch : 0;
    if (!std::isfinite(columns) || columns < 0.5) return "";
    return std::string(static_cast<std::size_t>(std::round(std::min(columns, kWidestGap))), ' ');
}

std::vector<std::string> code_line_pieces(const Block& block) {
    std::vector<std::string> out;
    const Span* before = nullptr;
    for (const Span& span : block.spans) {
        const std::string text = spaced_piece(span);
        std::string gap = span.space_before ? " " : "";
        if (before != nullptr) {
            gap = code_columns(span.run->x0 - before->run->x1, code_character_pitch(*before->run));
            // A space between two looks on a line opens the second piece's text.
            if (!gap.empty() && text.starts_with(' ')) gap.pop_back();
        }
        out.push_back(gap + text);
        before = &span;
    }
    return out;
}

std::optional<double> code_letter_spacing(const TextRun& run, double set_size) {
    const double pitch = code_character_pitch(run);
    const double size = run.font_size;
    // Typewriter faces are 0.5 to 0.6 em a letter; a run measured far off that is no line laid
    // out letter by letter.
    if (!(size > 0) || !(pitch >= 0.45 * size && pitch <= 0.65 * size)) return std::nullopt;
    const double spacing = pitch - 0.6 * set_size;
    if (!std::isfinite(spacing) || std::abs(spacing) < 0.01 * size) return std::nullopt;
    return spacing;
}

double page_text_left(const Page& page) {
    double left = std::numeric_limits<double>::infinity();
    for (const TextRun& run : page.runs)
        if (std::isfinite(run.x0) && std::abs(run.angle) <= 0.1) left = std::min(left, run.x0);
    return left;
}

double code_indent(const Block& block, double text_left) {
    if (block.spans.empty()) return 0;
    const double indent = block.spans.front().run->x0 - text_left;
    return std::isfinite(indent) ? std::max(indent, 0.0) : 0;
}

}  // namespace folionix::engine::office
