#include "edit/text/group_text_runs.hpp"

#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace folionix::edit {
namespace {

constexpr double kDegrees = 57.29577951308232;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec through_ctm(const geom::Matrix& ctm, double u, double v) {
    return {u * ctm.a + v * ctm.c, u * ctm.b + v * ctm.d};
}

Vec baseline(const TextRun& r) {
    return through_ctm(r.ctm, r.text_matrix.a, r.text_matrix.b);
}

double angle_of(const TextRun& r) {
    const Vec d = baseline(r);
    return std::atan2(d.y, d.x) * kDegrees;
}

double across(const TextRun& r) {
    const Vec d = baseline(r);
    const double length = std::hypot(d.x, d.y);
    double cos = 1, sin = 0;
    if (std::isfinite(length) && length > 1e-9) {
        cos = d.x / length;
        sin = d.y / length;
    }
    return -r.origin[0] * sin + r.origin[1] * cos;
}

double min_size(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::min(a, b);
}

double max_size(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

bool invisible(const TextRun& r) {
    return r.state.render_mode == 3;
}
double line_start(const TextRun& r) {
    return r.line_extent[0];
}
double line_end(const TextRun& r) {
    return r.line_extent[2];
}

bool begins_white(std::string_view text) {
    if (text.empty())
        return false;
    const base::Utf8Step step = base::next_utf8(text, 0);
    return step.valid && base::is_white_space(step.code_point);
}

bool ends_white(std::string_view text) {
    if (text.empty())
        return false;
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const base::Utf8Step step = base::next_utf8(text, start);
    return step.valid && start + step.length == text.size() &&
           base::is_white_space(step.code_point);
}

// Trims White_Space except the ideographic space, which stops the trimming.
std::string_view trim_keeping_ideographic(std::string_view text) {
    const auto trimmable = [](char32_t c) { return c != 0x3000 && base::is_white_space(c); };
    while (!text.empty()) {
        const base::Utf8Step step = base::next_utf8(text, 0);
        if (!step.valid || !trimmable(step.code_point))
            break;
        text.remove_prefix(step.length);
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const base::Utf8Step step = base::next_utf8(text, start);
        if (!step.valid || start + step.length != text.size() || !trimmable(step.code_point))
            break;
        text.remove_suffix(step.length);
    }
    return text;
}

void unite(Box& box, const Box& other) {
    for (int i = 0; i < 2; ++i) {
        if (std::isnan(box[i]) || other[i] < box[i])
            box[i] = std::isnan(other[i]) ? box[i] : other[i];
        if (std::isnan(box[i + 2]) || other[i + 2] > box[i + 2])
            box[i + 2] = std::isnan(other[i + 2]) ? box[i + 2] : other[i + 2];
    }
}

bool continues_line(const TextRun& p, const TextRun& c, bool allow_mixed_styles) {
    const double lo = min_size(p.font_size, c.font_size);
    const double hi = max_size(p.font_size, c.font_size);
    const double gap = line_start(c) - line_end(p);
    if (allow_mixed_styles) {
        if (invisible(p) != invisible(c))
            return false;
        if (invisible(p) && !(gap < 0.6 * hi))
            return false;
    } else if (!same_style(p, c)) {
        return false;
    }
    if (!same_orientation(p, c))
        return false;
    if (!(std::abs(across(p) - across(c)) < 0.2 * lo && gap >= -0.2 * lo && gap < 1.5 * hi))
        return false;
    if (p.stream_index == c.stream_index || gap > 0.01 * lo || !same_style(p, c))
        return true;
    // Touching runs of one style from different streams are one line only across white space.
    return ends_white(p.text) || begins_white(c.text);
}

struct Line {
    std::vector<std::size_t> runs;
    Box bounds{};
    double start = 0;
    double end = 0;
};

Line finish_line(const std::vector<TextRun>& runs, std::vector<std::size_t> members) {
    Line line;
    line.bounds = runs[members.front()].bounds;
    line.start = line_start(runs[members.front()]);
    line.end = line_end(runs[members.front()]);
    for (const std::size_t i : members) {
        unite(line.bounds, runs[i].bounds);
        line.start = std::min(line.start, line_start(runs[i]));
        line.end = std::max(line.end, line_end(runs[i]));
    }
    line.runs = std::move(members);
    return line;
}

bool joins_block(const TextRun& p, const Line& last, const TextRun& c, const Line& line,
                 bool allow_mixed_styles) {
    const double hi = max_size(p.font_size, c.font_size);
    const double lo = min_size(p.font_size, c.font_size);
    const double tol = std::max(1.0, hi);
    const bool aligned = std::abs(last.start - line.start) < tol ||
                         std::abs((last.start + last.end - line.start - line.end) / 2) < tol ||
                         std::abs(last.end - line.end) < tol;
    if (!aligned)
        return false;
    if (allow_mixed_styles ? (invisible(p) || invisible(c)) : !same_style(p, c))
        return false;
    if (!same_orientation(p, c))
        return false;
    if (!(lo >= 0.4 * hi))
        return false;
    const double pitch = across(p) - across(c);
    return 0.8 * lo < pitch && pitch < 2.5 * hi;
}

TextBlock start_block(const TextRun& c, const Line& line) {
    TextBlock block;
    block.font_name = c.font_name;
    block.font_flags = c.font_flags;
    block.font_size = c.font_size;
    block.fill_colour = c.fill_colour;
    block.angle = angle_of(c);
    block.bold = c.bold;
    block.italic = c.italic;
    block.bounds = line.bounds;
    block.invisible = true;
    return block;
}

void append_line(TextBlock& block, const std::vector<TextRun>& runs, const Line& line) {
    if (!block.lines.empty())
        block.layout_text.push_back('\n');
    std::string line_text;
    std::optional<std::size_t> previous;
    for (const std::size_t index : line.runs) {
        const TextRun& r = runs[index];
        if (previous && !ends_white(line_text) && !begins_white(r.text) &&
            line_start(r) - line_end(runs[*previous]) > 0.12 * r.font_size) {
            line_text.push_back(' ');
            block.layout_text.push_back(' ');
        }
        const std::size_t start = block.layout_text.size();
        block.layout_text += r.text;
        block.run_spans.push_back(RunSpan{start, block.layout_text.size(), index});
        line_text += r.text;
        if (!invisible(r))
            block.invisible = false;
        block.runs.push_back(index);
        previous = index;
    }
    if (!block.text.empty()) {
        if (block.text.back() == '-')
            block.text.pop_back();
        else
            block.text.push_back(' ');
    }
    block.text += trim_keeping_ideographic(line_text);
    unite(block.bounds, line.bounds);
    block.lines.push_back(line.runs);
}

}  // namespace

bool same_style(const TextRun& a, const TextRun& b) {
    const bool same_font =
        a.font_resource == b.font_resource ||
        (a.fallback_font && b.fallback_font && *a.fallback_font == *b.fallback_font);
    return same_font && a.font_name == b.font_name && a.bold == b.bold && a.italic == b.italic &&
           a.fill_colour[0] == b.fill_colour[0] && a.fill_colour[1] == b.fill_colour[1] &&
           a.fill_colour[2] == b.fill_colour[2] && std::abs(angle_of(a) - angle_of(b)) < 0.01 &&
           std::abs(a.font_size - b.font_size) < 0.01;
}

bool same_orientation(const TextRun& a, const TextRun& b) {
    if (a.block_mark != b.block_mark)
        return false;
    const auto same_axis = [&](double au, double av, double bu, double bv) {
        const Vec x = through_ctm(a.ctm, au, av);
        const Vec y = through_ctm(b.ctm, bu, bv);
        const double lx = std::hypot(x.x, x.y);
        const double ly = std::hypot(y.x, y.y);
        if (!(lx > 0) || !(ly > 0))
            return false;
        return std::abs(x.x / lx - y.x / ly) < 0.001 && std::abs(x.y / lx - y.y / ly) < 0.001;
    };
    return same_axis(a.text_matrix.a, a.text_matrix.b, b.text_matrix.a, b.text_matrix.b) &&
           same_axis(a.text_matrix.c, a.text_matrix.d, b.text_matrix.c, b.text_matrix.d);
}

std::vector<TextBlock> group_text_runs(const std::vector<TextRun>& runs, bool allow_mixed_styles) {
    std::vector<std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!members.empty() &&
            continues_line(runs[members.back().back()], runs[i], allow_mixed_styles))
            members.back().push_back(i);
        else
            members.push_back({i});
    }
    std::vector<TextBlock> blocks;
    std::optional<Line> last_line;
    for (std::vector<std::size_t>& m : members) {
        Line line = finish_line(runs, std::move(m));
        const TextRun& c = runs[line.runs.front()];
        const bool joins =
            !blocks.empty() && last_line &&
            joins_block(runs[last_line->runs.front()], *last_line, c, line, allow_mixed_styles);
        if (!joins)
            blocks.push_back(start_block(c, line));
        append_line(blocks.back(), runs, line);
        last_line = std::move(line);
    }
    return blocks;
}

}  // namespace folionix::edit
